/*
 * Forwards static calls to the PhysicsSystem of the current world, which is looked up anew on each
 * call. Without a system the setters do nothing, so a setting made too early is not kept for a
 * later world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {
// Null stands for both no world and a world without physics, so callers need one test.
PhysicsSystem* Current() {
  World* w = World::CurrentOrNull();
  return w ? w->System<PhysicsSystem>() : nullptr;
}
}  // namespace

std::optional<RaycastHit> Physics::CastRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                           Triggers triggers) {
  PhysicsSystem* s = Current();
  if (!s) return std::nullopt;
  return s->CastRay(origin, direction, maxDistance, layerMask, triggers == Triggers::Hit);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
  if (PhysicsSystem* s = Current()) s->SetLayerCollision(a, b, collide);
}

bool Physics::LayersCollide(int a, int b) {
  PhysicsSystem* s = Current();
  return s ? s->LayersCollide(a, b) : true;
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsSystem* s = Current()) s->SetGravity(gravity);
}

Vector3 Physics::Gravity() {
  PhysicsSystem* s = Current();
  return s ? s->Gravity() : Vector3{0, -9.81f, 0};
}

}  // namespace platform
