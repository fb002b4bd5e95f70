#include "vehicle/Booster.h"

#include "Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"

using namespace platform;

namespace {

// Spin from the first counted cut on, degrees per second.
constexpr float kCutSpin = 50;
// How far a knock pushes the vegetable along the vehicle's heading.
constexpr float kKnockDistance = 1.3f;
// Where the released vegetable flies to, above its first-frame position.
constexpr float kFlightHeight = 10;

}  // namespace

void Booster::Describe(Fields& f) {
  f.Field("offsetY", offsetY);
  f.Field("countPart", countPart);
  f.Field("boostType", boostType, kBoostTypeNames);
  f.Field("clipEnd", clipEnd);
  f.Field("speedRot", speedRot);
  f.Field("delay", delay);
}

void Booster::OnStart() {
  if (SceneObject* player = GetWorld().FindWithTag(Tags::kPlayer)) character = player->Get<Character>();
  anim = Owner().FindInChildren<Animator>();
  audio = Get<AudioSource>();
  screenCameraPos = Owner().Position() + Vector3(0, kFlightHeight, 0);
}

void Booster::OnUpdate() {
  float dt = Time::DeltaTime();
  Owner().SetRotation(Quaternion::AngleAxis(speedRot * dt, Vector3::Up()) * Owner().Rotation());
  if (currentPart >= countPart && !startBoost) {
    startBoost = true;
    if (audio) {
      audio->Stop();
      audio->SetClip(clipEnd);
      audio->Play();
    }
    StartRoutine(StartBoost());
  }
  currDelay += dt;
}

void Booster::OnTriggerStay(Collider& other) {
  if (currDelay < delay) return;
  if (!other.Owner().CompareTag(Tags::kCutter)) return;
  Vector3 forward = other.Owner().Forward();
  currentPart += 1;
  speedRot = kCutSpin;
  if (anim) {
    // The animator sleeps until the first cut: that cut only wakes it on the whole model.
    if (anim->Enabled())
      anim->SetInteger("Part", currentPart);
    else
      anim->SetEnabled(true);
  }
  if (currentPart < countPart) {
    Knock(forward);
    currDelay = 0;
  } else {
    // The last cut: nothing may count after it. currDelay keeps running on purpose.
    if (auto* capsule = Get<CapsuleCollider>()) capsule->SetEnabled(false);
    Tween::Rotate(Owner(), Vector3::Zero(), 0.1f);
  }
  if (audio) audio->Play();
}

void Booster::Knock(Vector3 forward) {
  SceneObject& self = Owner();
  Vector3 to = self.Position() + Vector3(forward.x * kKnockDistance, 0, forward.z * kKnockDistance);
  float hop = offsetY;
  Ref<SceneObject> target(self);
  Tween::Move(self, to, 0.1f).SetDelay(0.1f).OnComplete([target, hop] {
    if (target) Tween::Move(*target, target->Position() + Vector3(0, hop, 0), 0.1f);
  });
}

Routine Booster::StartBoost() {
  if (character) character->SetBoostType(true, boostType);
  if (UIManager::instance) UIManager::instance->ShowBoostUI(true, boostType);
  co_await WaitSeconds(1);
  Tween::MoveY(Owner(), screenCameraPos.y, 2);
  co_await WaitSeconds(1);
  if (SceneObject* model = Owner().Child(0)) model->SetActive(false);
  co_await WaitSeconds(8);
  if (character) character->SetBoostType(false, boostType);
  if (UIManager::instance) UIManager::instance->ShowBoostUI(false, boostType);
  Destroy(Owner());
}
