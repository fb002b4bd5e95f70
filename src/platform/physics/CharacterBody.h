#pragma once
// A body moved by code with collide-and-slide: Move(displacement) sweeps its upright
// capsule (radius, height and `center` of its own; the object's scale applies as for a
// CapsuleCollider) against the solid colliders whose layers collide with the body's, stops
// `skinWidth` short of what it meets and slides along it, in at most four sweeps. No
// gravity. Triggers never block it, but the body is a collider too: it enters triggers
// like any moving collider, and rigid bodies bump into it. Its `isTrigger` is ignored.
#include "platform/physics/Collider.h"

namespace platform {

class CharacterBody : public Collider {
 public:
  using KindClass = CharacterBody;
  static constexpr uint32_t kKind = kCharacterBodyKind;
  CharacterBody() { MarkKind(kKind); }

  float radius = 0.5f;
  float height = 2.0f;
  float skinWidth = 0.01f;

  // Moves the object by `displacement`, or less where solid colliders stand in the way,
  // and returns the displacement made. Each collider hit is reported once per call, after
  // the move, as OnBodyHit to the behaviours of the body's object (in the order first
  // hit). A body that is not in the physics world (disabled, inactive) does not move.
  Vector3 Move(Vector3 displacement);

  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  void Describe(Fields& f) override;
};

}  // namespace platform
