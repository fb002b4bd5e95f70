#include "vehicle/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "grass/Cutter.h"
#include "grass/GrassDrawer.h"
#include "grass/ZoneController.h"
#include "platform/audio/AudioTweens.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveSlot.h"
#include "ui/UIManager.h"
#include "world/TakerLoot.h"

using namespace platform;

namespace {

// The meter's full mark: reaching it turns the mower into a car.
constexpr float kBoostFull = 40;
// A deflection shorter than this counts as a released stick.
constexpr float kStickDeadZone = 0.1f;

// Vehicles built without a tuning asset (bare test rigs) drive on the defaults a new
// asset holds rather than reading through a null asset.
const CharacterConfig& DefaultConfig() {
  static const CharacterConfig defaults;
  return defaults;
}

}  // namespace

const CharacterConfig& Character::Config() const { return config ? *config : DefaultConfig(); }

void Character::Describe(platform::Fields& f) {
  f.Field("cutSize", cutSize);
  f.Field("anim", anim);
  f.Field("joystick", joystick);
  f.Field("ps_Booster", ps_Booster);
  f.Field("config", config);
  f.Field("engines", engines);
  f.Field("blades", blades);
  f.Field("mowers", mowers);
  f.Field("bladesAnim", bladesAnim);
  f.Field("man", man);
  f.Field("car", car);
  f.Field("mower", mower);
  f.Field("engine1", engine1);
  f.Field("engine2", engine2);
  f.Field("wheelPos", wheelPos);
  f.Field("wheelPos2", wheelPos2);
  f.Field("levelCharacter", levelCharacter);
  f.Field("findKey", findKey);
}

void Character::OnCreate() { LoadGame(); }

float Character::GetSpeed() const { return direction.Magnitude(); }

void Character::OnStart() {
  controller = Get<CharacterBody>();
  cutter = Owner().FindInChildren<Cutter>();
  zoneController = Get<ZoneController>();
  if (cutter) cutter->StartBoost(false, cutSizeAddValue * cutSize);

  // Tied to this behaviour: once the vehicle is destroyed with its scene, the static
  // event never calls it again.
  Cutter::OnStartGrassCut.Subscribe(*this, [this] { OnStartGrassCut(); });

  speed = Config().baseSpeed;
  turnSmoothTime = Config().baseTurnSmoothTime;

  motorSound = Get<AudioSource>();
  takerLoot = Owner().FindInChildren<TakerLoot>();

  // A vehicle placed from a template cannot name the level's joystick: it takes the
  // scene's one.
  if (!joystick) joystick = GetWorld().FindFirst<ui::Joystick>();
}

void Character::OnUpdate() {
  if (lockMove) {
    if (anim) anim->SetFloat("speed", 0);
    return;
  }
  Drive();
  if (anim) anim->SetFloat("speed", direction.Magnitude());
  StepBoostMeter();
}

void Character::Drive() {
  Vector2 stick = joystick ? joystick->Direction() : Vector2();
  velocityJoystick = Vector3(stick.x, stick.y, 0);
  velocityConverted = Vector3(stick.x, 0, stick.y);
  // Normalized: how far the stick is pushed does not change the speed.
  direction = velocityConverted.Normalized();
  if (direction.Magnitude() < kStickDeadZone) return;

  float cameraYaw = 0;
  if (Camera* cam = Camera::MainCamera()) cameraYaw = cam->Owner().EulerAngles().y;
  float heading = std::atan2(direction.x, direction.z) * Mathf::kRad2Deg + cameraYaw;

  float dt = Time::DeltaTime();
  float yaw = Mathf::SmoothDampAngle(Owner().EulerAngles().y, heading, turnSmoothVelocity, turnSmoothTime, dt);
  Owner().SetEulerAngles({0, yaw, 0});

  // Along the target heading at once; only the body's yaw lags behind.
  Vector3 move = Quaternion::Euler(0, heading, 0) * Vector3::Forward();
  if (wheelPos) wheelPos->SetEulerAngles({0, heading - 180, 0});
  if (wheelPos2) wheelPos2->SetEulerAngles({0, heading - 180, 0});

  Vector3 displacement = move * speed * dt;
  if (controller)
    controller->Move(displacement);
  else
    Owner().Translate(displacement);
}

void Character::StepBoostMeter() {
  if (lockTakeBoost) return;
  currentBoost += Time::DeltaTime() * currentMultyBoost;
  if (currentBoost <= 0) {
    // The bar keeps the last value above 0 it was shown.
    currentBoost = 0;
    return;
  }
  if (currentBoost >= kBoostFull) {
    currentBoost = kBoostFull;
    EnterCarMode();
  }
  if (UIManager::instance) UIManager::instance->UpdateBoost(currentBoost);
}

void Character::OnStartGrassCut() {
  const CharacterConfig& c = Config();
  int deficit = 0;
  if (GrassDrawer* grass = cutter ? cutter->MaxLevelGrass() : nullptr) {
    // Both levels can come from outside (scene, save file, preference): the difference of
    // two 32-bit values times a 32-bit factor fits 64 bits, and the deficit saturates.
    const int64_t power = (int64_t{grass->levelGrass} - levelCharacter) * c.powerGrassPerLvl;
    const int64_t bounded = std::clamp<int64_t>(power, INT32_MIN, INT32_MAX) - powerAddValue;
    deficit = static_cast<int>(std::clamp<int64_t>(bounded, 0, INT32_MAX));
  }
  float slow = (static_cast<float>(deficit) * c.persetDiffLvlSlowDownMove + c.persetSlowDownMove) / 100.0f;

  if (powerAddValue > 10) {
    turnSmoothTime = 0.1f;
    speed = c.baseSpeed;
  } else {
    float upgraded = c.baseSpeed + c.stepSpeedInc * static_cast<float>(levelIncSpeed);
    speed = upgraded - slow * upgraded;
    // Too strong to cut at speed: crawl, but never stall.
    if (speed < 1) speed = c.stepSpeedInc * static_cast<float>(levelIncSpeed) + 0.5f;
    turnSmoothTime = c.baseTurnSmoothTime * (1 + 2 * slow);
  }
  currentMultyBoost = 1;

  // A reset still waiting means the streak goes on; a handle whose routine a
  // deactivation ended counts as none, so the next streak revs up again.
  if (IsRoutineRunning(coroutineResetSpeed)) {
    StopRoutine(coroutineResetSpeed);
  } else if (motorSound) {
    AudioTweens::Pitch(*motorSound, 1.8f, 0.5f);
    AudioTweens::Volume(*motorSound, 0.2f, 0.5f);
  }
  coroutineResetSpeed = StartRoutine(StartResetSpeed());
}

Routine Character::StartResetSpeed() {
  co_await WaitSeconds(0.2f);
  if (motorSound) {
    AudioTweens::Pitch(*motorSound, 1, 0.5f);
    AudioTweens::Volume(*motorSound, 0.1f, 0.5f);
  }
  const CharacterConfig& c = Config();
  currentMultyBoost = -0.5f;
  speed = c.baseSpeed + c.stepSpeedInc * static_cast<float>(levelIncSpeed);
  coroutineResetSpeed = {};
  turnSmoothTime = c.baseTurnSmoothTime;
}

void Character::OnAppPause(bool paused) {
  if (paused) SaveGame();
}

void Character::OnDestroy() { SaveGame(); }

void Character::LoadGame() {
  SaveDataPlayer data;
  if (SaveSlot::kPlayer.Load(data) != SaveFileStatus::Loaded) return;
  levelCharacter = data.levelCharacter;
  findKey = data.findKey;
  SaveSlot::kPlayer.LogLoaded();
}

void Character::SaveGame() {
  SaveDataPlayer data;
  data.levelCharacter = levelCharacter;
  data.findKey = findKey;
  SaveSlot::kPlayer.Save(data);
}
