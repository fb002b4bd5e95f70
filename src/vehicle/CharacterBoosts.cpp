// The vehicle's boosts: the vegetable boosts switched on and off by a released vegetable,
// and car mode, entered from a full meter and left by its reset routine.
#include <algorithm>

#include "grass/Cutter.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/SimpleCamFollow.h"
#include "world/TakerLoot.h"

using namespace platform;

namespace {

// The radish's factor on the cutting radius.
constexpr float kRadishFactor = 1.5f;
// Power the onion adds against strong grass.
constexpr int kOnionPower = 5;
// Car mode's power bonus: above 10, so every cut drives at full base speed.
constexpr int kCarPower = 30;
// Taken off when car mode ends: more than car mode added, so a running onion's bonus goes
// too (and its end later leaves the bonus at -5).
constexpr int kCarPowerReset = 80;
constexpr float kCarSeconds = 10;
constexpr float kCarCooldown = 1.1f;

void SetActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void Character::SetBoostType(bool enable, BoostType type) {
  switch (type) {
    case BoostType::RADISH:
      cutSizeAddValue = enable ? kRadishFactor : 1;
      // Also during car mode: the volume goes back to its mower place and size.
      if (cutter) cutter->StartBoost(false, cutSizeAddValue * cutSize);
      break;
    case BoostType::ONION:
      powerAddValue += enable ? kOnionPower : -kOnionPower;
      break;
    case BoostType::CARROT:
      if (takerLoot) takerLoot->BoostRadius(enable);
      break;
  }
  if (ps_Booster) ps_Booster->Owner().SetActive(enable);
}

namespace {
// The speed cue: the main camera's view widens while the car drives.
void PullCamera(bool on) {
  if (Camera* cam = Camera::MainCamera())
    if (auto* follow = cam->Owner().Get<SimpleCamFollow>()) follow->SetPull(on);
}
}  // namespace

void Character::EnterCarMode() {
  if (UIManager::instance) UIManager::instance->ShowBoost();
  lockTakeBoost = true;
  StartRoutine(ResetBoostCar());
  const CharacterConfig& c = Config();
  if (cutter)
    cutter->StartBoost(true, (cutSize * cutSizeAddValue + c.stepSizeMowerInc * static_cast<float>(levelIncMower)) * 2);
  powerAddValue += kCarPower;
  SetActive(mower, false);
  SetActive(car, true);
  SetActive(man, false);
  PullCamera(true);
  if (motorSound) {
    motorSound->Stop();
    motorSound->SetClip(engine2);
    motorSound->Play();
  }
}

Routine Character::ResetBoostCar() {
  co_await WaitSeconds(kCarSeconds);
  currentBoost = 0;
  if (UIManager::instance) UIManager::instance->StartResetBoost();
  if (cutter) cutter->StartBoost(false, cutSizeAddValue * cutSize);
  if (motorSound) {
    motorSound->Stop();
    motorSound->SetClip(engine1);
    motorSound->Play();
  }
  powerAddValue = std::max(powerAddValue - kCarPowerReset, 0);
  SetActive(mower, true);
  SetActive(car, false);
  SetActive(man, true);
  PullCamera(false);
  co_await WaitSeconds(kCarCooldown);
  lockTakeBoost = false;
}
