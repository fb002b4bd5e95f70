/*
 * Passes moves to the PhysicsSystem the body has joined and takes its shape from the capsule rule,
 * with the axis fixed to y.
 */
#include "platform/physics/CharacterBody.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

Vector3 CharacterBody::Move(Vector3 displacement) {
  if (!System() || !InWorld()) return {};
  return System()->MoveCharacter(*this, displacement);
}

ColliderShape CharacterBody::ScaledShape(Vector3 lossyScale) const {
  return CapsuleCollider::ScaledCapsule(radius, height, 1, lossyScale);
}

// Does not call Collider::Describe, so isTrigger is no field here and center is listed by hand.
void CharacterBody::Describe(Fields& f) {
  f.Field("center", center);
  f.Field("radius", radius);
  f.Field("height", height);
  f.Field("skinWidth", skinWidth);
}

}  // namespace platform
