#include "vehicle/Character.h"

#include "save/SaveDataPlayer.h"
#include "save/SaveSlot.h"

using namespace platform;

void Character::Describe(platform::Fields& f) {
  f.Field("levelCharacter", levelCharacter);
  f.Field("findKey", findKey);
}

void Character::OnCreate() { LoadGame(); }

// Filled in by the drive work; kept so the contract links.
float Character::GetSpeed() const { return direction.Magnitude(); }
void Character::OnStart() {}
void Character::OnUpdate() {}
void Character::Drive() {}
void Character::StepBoostMeter() {}
void Character::EnterCarMode() {}
void Character::OnStartGrassCut() {}
Routine Character::StartResetSpeed() { co_return; }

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
