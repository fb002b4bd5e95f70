#pragma once
// The player's mowing vehicle (the one object tagged "Player" in a level). Drives from the
// on-screen joystick as seen from the main camera, slows down and revs up while its
// cutting volume cuts grass, fills the boost meter that turns it into a car, shows the
// bought upgrade models, takes the level exit, and saves its overall level and key.
//
// Definitions are split by concern: Character.cpp (start-up, drive, cut reaction, save),
// CharacterUpgrades.cpp (the upgrade lines' effects on the vehicle), CharacterBoosts.cpp
// (vegetable boosts and car mode), CharacterLevelExit.cpp (the exit and the scene change).
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CharacterBody.h"
#include "platform/ui/Joystick.h"
#include "vehicle/BoostType.h"
#include "vehicle/CharacterConfig.h"

class Cutter;
class TakerLoot;
class ZoneController;

class Character : public platform::Behaviour {
 public:
  float cutSize = 0.2f;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::ui::Joystick> joystick;
  platform::Vector3 velocityJoystick;
  platform::Vector3 velocityConverted;
  float turnSmoothTime = 0.1f;
  float speed = 1;
  platform::Ref<platform::ParticleSystem> ps_Booster;
  platform::AssetRef<const CharacterConfig> config;
  std::vector<platform::Ref<platform::SceneObject>> engines;
  std::vector<platform::Ref<platform::SceneObject>> blades;
  std::vector<platform::Ref<platform::SceneObject>> mowers;
  platform::Ref<platform::Animator> bladesAnim;
  platform::Ref<platform::SceneObject> man;
  platform::Ref<platform::SceneObject> car;
  platform::Ref<platform::SceneObject> mower;
  platform::AssetRef<platform::AudioClip> engine1;
  platform::AssetRef<platform::AudioClip> engine2;
  platform::Ref<platform::SceneObject> wheelPos;
  platform::Ref<platform::SceneObject> wheelPos2;
  platform::Ref<platform::CharacterBody> controller;
  platform::Ref<Cutter> cutter;
  platform::Ref<ZoneController> zoneController;
  float turnSmoothVelocity = 0;
  platform::RoutineHandle coroutineResetSpeed;
  platform::Ref<platform::AudioSource> motorSound;
  platform::Ref<TakerLoot> takerLoot;
  int levelCharacter = 1;
  bool findKey = false;
  bool lockMove = false;
  float currentBoost = 0;
  float currentMultyBoost = 0;
  bool lockTakeBoost = false;
  int powerAddValue = 0;
  float cutSizeAddValue = 1;
  int levelIncSpeed = 0;
  int levelIncMower = 0;
  platform::Vector3 direction;

  // The length of `direction`: 1 while the stick is deflected, else 0.
  float GetSpeed() const;
  // Car mode is running or cooling down.
  bool IsBoosted() const { return lockTakeBoost; }

  // Boosts and car mode (CharacterBoosts.cpp)
  // A vegetable's boost begins (true, at its release) or ends (false, 10 s later): the
  // radish widens the cutting radius by half, the onion adds 5 power, the carrot widens
  // the bag's pick-up radius, and each shows the booster effect. Only onions add up:
  // the first radish or carrot to end undoes the others of its kind, and the first
  // boost to end hides the effect.
  void SetBoostType(bool enable, BoostType type);
 private:
  // Car mode's end, started by its entry: 10 s as a car, then the mower and an empty
  // meter, then 1.1 s before the meter runs again.
  platform::Routine ResetBoostCar();
 public:

  // Upgrade lines, called by the upgrade menu: at start-up with the saved levels (blade
  // lines without effect), after a purchase with the raised level. A level outside a
  // model list hides every model of that list.
  void LevelUp();
  void LevelUpMower(int level);
  void LevelUpEndgine(int level);
  void LevelCountBlades(int level, platform::Color color, bool withOutEffect);
  void LevelStrBlades(int level, platform::Color color, bool withOutEffect);
  void LevelSpeedInc(int level);
  void LevelSizeMower(int level);

  // Level exit (CharacterLevelExit.cpp)
  // The scene-change routine: fades the screen to black over 2 s, then loads the scene of
  // build index `value` in place of this one.
  platform::Routine LoadAsyncScene(int value);
  // Takes the level exit when the body runs into a collider tagged "Finish": credits the
  // bag, writes the next scene's preferences, drops the key and starts the scene change.
  // Once only: the exit locks the vehicle, and a locked vehicle's hits are ignored.
  void OnBodyHit(const platform::BodyHit& hit) override;

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void Drive();
  void StepBoostMeter();
  // Entered when the meter reaches 40: the one entry point of car mode.
  void EnterCarMode();
  // The grass-cut reaction, subscribed to Cutter::OnStartGrassCut on the first frame.
  void OnStartGrassCut();
  platform::Routine StartResetSpeed();
  void StartBladeSpinEffect();
  // Shows entry `level` of `models` with a punch and hides the others.
  static void ShowLevelModel(const std::vector<platform::Ref<platform::SceneObject>>& models, int level);
  // Sets the colour of every mesh drawer of one blade set (each owns its material).
  static void PaintBlades(platform::SceneObject& bladeSet, platform::Color color);
  // The tuning asset, or the defaults of a new one when the vehicle has none.
  const CharacterConfig& Config() const;
  void LoadGame();
  void SaveGame();
};
