/*
 * Spawns a car after a delay, then measures its straight-line distance in each physics step to
 * decide when to replace it.
 */
#include "world/CarSpawner.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/core/World.h"
#include "platform/scene/Spawn.h"

using namespace platform;

void CarSpawner::Describe(Fields& f) {
  f.Field("car", car);
  f.Field("maxDist", maxDist);
  f.Field("delayRespawn", delayRespawn);
}

void CarSpawner::OnStart() {
  CallLater(delayRespawn, [this] { Respawn(); });
}

void CarSpawner::Respawn() {
  if (!car) return;
  currentCar = Spawn(car, Owner().Position(), Owner().Rotation());
}

void CarSpawner::OnPhysicsStep() {
  if (!currentCar) return;
  if (Vector3::Distance(currentCar->Position(), Owner().Position()) < maxDist) return;
  // Comes before Respawn, which overwrites currentCar, the reference to the old car.
  Destroy(*currentCar);
  Respawn();
}
