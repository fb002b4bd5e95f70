// The level exit and the scene change: the end of a level, the chain of scenes and the
// loop back to the first level with a new play-through.
#include <algorithm>
#include <string>

#include "Tags.h"
#include "collection/CollectionRoom.h"
#include "grass/GrassDrawer.h"
#include "grass/ZoneController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BodyHit.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneList.h"
#include "save/PreferenceKeys.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/TakerLoot.h"

using namespace platform;

void Character::OnBodyHit(const BodyHit& hit) {
  if (!hit.collider->Owner().CompareTag(Tags::kFinish) || lockMove) return;

  int next = SceneList::ActiveIndex() + 1;
  if (next >= SceneList::Count()) {
    // The last level: play starts again at the first, with fresh and stronger grass.
    next = 1;
    constexpr const PreferenceKey& finishAll = PreferenceKeys::kFinishAll;
    PreferenceKeys::Set(finishAll, std::min(PreferenceKeys::Get(finishAll) + 1, finishAll.max));
    if (GrassDrawer* strongest = zoneController ? zoneController->MaxLevelGrass() : nullptr)
      PreferenceKeys::Set(PreferenceKeys::kMaxLvlGrass, strongest->levelGrass);
  }

  // The pieces stay in the bag and go with the scene; only their value is kept.
  if (UIManager::instance) UIManager::instance->AddMoney(takerLoot ? takerLoot->TakeCountMoney() : 0);
  lockMove = true;
  Log::Info("Set scene index - " + std::to_string(next));
  PreferenceKeys::Set(PreferenceKeys::kIndexLevel, next);
  findKey = false;
  // The preference above is already on disk; the record must not keep the key should the
  // game end before this scene is unloaded (which saves it again).
  SaveGame();
  // Likewise the balance, now holding the bag's credit, and the items the level found.
  if (UIManager::instance) UIManager::instance->SaveGame();
  if (CollectionRoom::instance) CollectionRoom::instance->SaveGame();
  if (UIManager::instance) UIManager::instance->LevelFinish();
  StartRoutine(LoadAsyncScene(next));
}

Routine Character::LoadAsyncScene(int value) {
  if (UIManager::instance) UIManager::instance->FaderStart(1, 2);
  co_await WaitSeconds(2.0f);
  SceneList::Load(value);
}
