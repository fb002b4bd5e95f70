#include "ui/UIManager.h"

#include <algorithm>
#include <cstdint>

#include <string>

#include "platform/core/Log.h"
#include "save/SaveDataUI.h"
#include "save/SaveSlot.h"

platform::ClaimedInstance<UIManager> UIManager::instance;

void UIManager::OnCreate() {
  instance.Claim(*this);
  LoadGame();
}

void UIManager::OnStart() {
  AddMoney(tempMoney);
  loadedMoneyAdded_ = true;
}

// The balance and a count can both come from a save file: the sum saturates rather than
// overflow.
void UIManager::AddMoney(int count) {
  const int64_t sum = int64_t{countMoney} + count;
  countMoney = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  if (countMoney != sum)
    platform::Log::Error("the balance cannot hold " + std::to_string(sum) + "; it stays at " + std::to_string(countMoney));
}

void UIManager::OnAppPause(bool paused) {
  if (paused) SaveGame();
}

void UIManager::OnDestroy() { SaveGame(); }

void UIManager::LoadGame() {
  SaveDataUI data;
  if (SaveSlot::kUI.Load(data) != SaveFileStatus::Loaded) return;
  tempMoney = data.totalMoney;
  currentLvlTrimmer = data.currentLvlTrimmer;
  currentLvlEngine = data.currentLvlEngine;
  currentLvlCountBlades = data.currentLvlCountBlades;
  currentLvlStrBlades = data.currentLvlStrBlades;
  currentLvlSpeedMove = data.currentLvlSpeedMove;
  currentLvlSizeMower = data.currentLvlSizeMower;
  SaveSlot::kUI.LogLoaded();
}

void UIManager::SaveGame() {
  SaveDataUI data;
  // Paused or destroyed before the first frame (home pressed while the level loads), the
  // loaded balance is not in countMoney yet: it must still be written.
  data.totalMoney = loadedMoneyAdded_
                        ? countMoney
                        : static_cast<int>(std::clamp<int64_t>(int64_t{countMoney} + tempMoney, INT32_MIN, INT32_MAX));
  data.currentLvlTrimmer = currentLvlTrimmer;
  data.currentLvlEngine = currentLvlEngine;
  data.currentLvlCountBlades = currentLvlCountBlades;
  data.currentLvlStrBlades = currentLvlStrBlades;
  data.currentLvlSpeedMove = currentLvlSpeedMove;
  data.currentLvlSizeMower = currentLvlSizeMower;
  SaveSlot::kUI.Save(data);
}
