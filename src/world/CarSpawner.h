#pragma once
// Keeps one street car on its road: the first car leaves the spawner `delayRespawn`
// seconds after the spawner's first frame; a car that has driven `maxDist` away is
// replaced by a new one at the spawner in the same physics step. A car destroyed by
// anything else is not replaced.
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/scene/Template.h"

class CarSpawner : public platform::Behaviour {
 public:
  platform::AssetRef<platform::Template> car;
  float maxDist = 200;
  float delayRespawn = 5;
  platform::Ref<platform::SceneObject> currentCar;

  // Sends a new car from the spawner's position, along its forward axis.
  void Respawn();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};
