#include "world/StreetCar.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {
constexpr float kSpeedUpTime = 3.0f;
constexpr float kBrakeTime = 1.5f;
constexpr float kCruisePitch = 1.2f;
constexpr float kIdlePitch = 1.0f;
}  // namespace

void StreetCar::Describe(Fields& f) {
  f.Field("speed", speed);
  f.Field("audioHorn", audioHorn);
}

void StreetCar::OnStart() {
  audioMotor = Get<AudioSource>();
  StartMove();
}

void StreetCar::StartMove() {
  TweenSpeed(speed, kSpeedUpTime);
  TweenMotor(kCruisePitch, kSpeedUpTime);
}

void StreetCar::StopMove() {
  if (audioHorn) audioHorn->Play();
  TweenSpeed(0.0f, kBrakeTime);
  TweenMotor(kIdlePitch, kBrakeTime);
}

void StreetCar::TweenSpeed(float to, float duration) {
  speedTween_.Kill();
  speedTween_ = Tween::To(
      *this, [this] { return currentSpeed; }, [this](float v) { currentSpeed = v; }, to, duration);
}

void StreetCar::TweenMotor(float pitch, float duration) {
  pitchTween_.Kill();
  if (!audioMotor) return;
  // Bound to the source, so the tween dies with it rather than with this behaviour only.
  Ref<AudioSource> motor = audioMotor;
  pitchTween_ = Tween::To(
      *audioMotor, [motor] { return motor->Pitch(); }, [motor](float v) { motor->SetPitch(v); }, pitch, duration);
}

void StreetCar::OnUpdate() { Owner().Translate(Owner().Forward() * (currentSpeed * Time::DeltaTime())); }

void StreetCar::OnTriggerEnter(Collider& /*other*/) {
  // No tag test: the vehicle, another car or a piece of loot all stop the car.
  if (startStoped) return;
  startStoped = true;
  StopMove();
}

void StreetCar::OnTriggerLeave(Collider& /*other*/) {
  // The first thing to leave restarts the car, even if others are still in front of it.
  if (!startStoped) return;
  startStoped = false;
  StartMove();
}
