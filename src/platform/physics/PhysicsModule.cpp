/*
 * Connects physics to the platform: Install gives a world its PhysicsSystem, and Register enters
 * the component types by name. Colliders and rigid bodies look for the system in OnEnable, so one
 * enabled before Install is not added then.
 */
#include "platform/physics/PhysicsModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/LayerCollision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

// The world takes ownership of the system.
void PhysicsModule::Install(World& world) { world.AddSystem(std::make_unique<PhysicsSystem>()); }

// Collider is abstract, so only its concrete subclasses are entered.
void PhysicsModule::Register() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<CharacterBody>("CharacterBody");
  ComponentRegistry::Register<RigidBody>("RigidBody");
  ComponentRegistry::Register<LayerCollision>("LayerCollision");
}

}  // namespace platform
