#pragma once
// A street car: drives straight along its own forward axis, speeding up smoothly, and
// brakes with one horn when anything enters its trigger volume; it drives on as soon as
// something leaves it again. The car's object carries the trigger and its engine sound.
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/tween/TweenHandle.h"

class StreetCar : public platform::Behaviour {
 public:
  float speed = 5;
  platform::Ref<platform::AudioSource> audioHorn;
  platform::Ref<platform::AudioSource> audioMotor;
  float currentSpeed = 0;
  bool startStoped = false;

  // Speeds up to `speed` and raises the engine pitch over 3 s.
  void StartMove();
  // Sounds the horn and slows to a stand over 1.5 s.
  void StopMove();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;

 private:
  void TweenSpeed(float to, float duration);
  void TweenMotor(float pitch, float duration);

  // The last speed and pitch tweens. A new change ends the one before it: left running,
  // a 3 s speed-up overtaken by a 1.5 s brake would outlast the brake and drive a
  // standing car on at full speed into whatever is in front of it.
  platform::TweenHandle speedTween_;
  platform::TweenHandle pitchTween_;
};
