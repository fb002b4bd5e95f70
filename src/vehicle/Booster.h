#pragma once
// A vegetable standing in the level, spinning. The vehicle's cutting volume has to cut it
// `countPart` times, at least `delay` seconds apart; each counted cut knocks it forward
// and up a little. After the last one it flies up out of sight and gives the vehicle its
// boost (`boostType`) for 10 s, shown by the HUD's boost icons, then removes itself.
//
// The object carries a capsule trigger and an audio source whose clip is the hit sound;
// its first child is the visible model, with an animator among the children that shows
// the cut stages from the integer parameter "Part".
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/Animator.h"
#include "vehicle/BoostType.h"

class Character;

class Booster : public platform::Behaviour {
 public:
  float offsetY = 0.1f;
  int countPart = 5;
  BoostType boostType = BoostType::CARROT;
  platform::AssetRef<platform::AudioClip> clipEnd;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::AudioSource> audio;
  platform::Ref<Character> character;
  int currentPart = 0;
  float speedRot = 0;
  platform::Vector3 screenCameraPos;
  bool startBoost = false;
  float delay = 0.2f;
  float currDelay = 0;

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerStay(platform::Collider& other) override;

 private:
  // Release to removal: the boost runs from the first step to the last, 10 s in all.
  platform::Routine StartBoost();
  void Knock(platform::Vector3 forward);
};
