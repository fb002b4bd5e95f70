#pragma once
// The surface sound under the vehicle: while the vehicle moves, looks straight down from
// its own object and loops the grass clip over a grass field (layer 6) or the ground clip
// over any other ground surface (layer 8). Silent while the vehicle stands or is a car.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"

class Character;

class ChekerGround : public platform::Behaviour {
 public:
  platform::AssetRef<platform::AudioClip> clipGround;
  platform::AssetRef<platform::AudioClip> clipGrass;
  platform::Ref<platform::AudioSource> sound;
  platform::Ref<Character> parent;

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};
