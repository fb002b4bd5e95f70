#pragma once
// A particle effect that removes itself (or only deactivates, for reuse) once its
// particles are all dead, checked every half second. It can tint two of its systems.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleSystem.h"

class CFX_AutoDestructShuriken : public platform::Behaviour {
 public:
  bool OnlyDeactivate = false;
  platform::Ref<platform::ParticleSystem> one;
  platform::Ref<platform::ParticleSystem> two;

  void SetColor(platform::Color color);
  platform::Routine CheckIfAlive();

  void Describe(platform::Fields& f) override;

 protected:
  void OnEnable() override;
};
