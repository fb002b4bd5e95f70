#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

void Collider::Describe(Fields& f) {
  f.Field("isTrigger", isTrigger);
  f.Field("center", center);
}

void Collider::OnEnable() {
  if (PhysicsSystem* s = GetWorld().System<PhysicsSystem>()) s->AddCollider(*this);
}

void Collider::OnDisable() {
  if (system_) system_->RemoveCollider(*this, PhysicsSystem::Removal::Disabled);
}

Collider::~Collider() {
  // Normally gone since OnDisable; this only guards against a collider freed behind the
  // world's back. No report can be sent from a destructor.
  if (system_) system_->RemoveCollider(*this, PhysicsSystem::Removal::Silent);
}

}  // namespace platform
