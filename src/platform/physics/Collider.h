#pragma once
// A solid or trigger volume on a scene object. It sits at `center` in the object's local
// space and follows the object's world placement, scale included. It is part of the
// physics world while it is active and enabled: disabling it, deactivating its object or
// destroying it takes it out at once (with a leave report for every trigger it was in).
//
// Solid colliders block character bodies and rigid bodies; triggers never block and
// report overlaps instead (Behaviour::OnTriggerEnter/Stay/Leave), to the behaviours on
// their own object and on the other collider's object. A pair reports only when its
// layers collide and at least one side moves: a RigidBody or CharacterBody on its object
// or on an ancestor.
//
// The shape fields (here and in the subclasses) may be changed at any time; the change
// takes effect at the next physics step or query.
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

struct ColliderProxy;
class PhysicsSystem;

class Collider : public Component {
 public:
  using KindClass = Collider;
  static constexpr uint32_t kKind = kColliderKind;
  Collider() { MarkKind(kKind); }

  Vector3 center;
  bool isTrigger = false;

  // The volume for an object of world scale `lossyScale`.
  virtual ColliderShape ScaledShape(Vector3 lossyScale) const = 0;
  // In the physics world now (active, enabled, and the world has physics).
  bool InWorld() const { return proxy_ != nullptr; }

  void Describe(Fields& f) override;
  ~Collider() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  PhysicsSystem* System() const { return system_; }

 private:
  friend class PhysicsSystem;
  friend class BulletWorld;
  ColliderProxy* proxy_ = nullptr;
  PhysicsSystem* system_ = nullptr;
};

}  // namespace platform
