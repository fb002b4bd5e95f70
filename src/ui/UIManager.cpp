#include "ui/UIManager.h"

#include "save/SaveDataUI.h"
#include "save/SaveSlot.h"

platform::ClaimedInstance<UIManager> UIManager::instance;

void UIManager::OnCreate() {
  instance.Claim(*this);
  LoadGame();
}

void UIManager::OnStart() { AddMoney(tempMoney); }

void UIManager::AddMoney(int count) { countMoney += count; }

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
  data.totalMoney = countMoney;
  data.currentLvlTrimmer = currentLvlTrimmer;
  data.currentLvlEngine = currentLvlEngine;
  data.currentLvlCountBlades = currentLvlCountBlades;
  data.currentLvlStrBlades = currentLvlStrBlades;
  data.currentLvlSpeedMove = currentLvlSpeedMove;
  data.currentLvlSizeMower = currentLvlSizeMower;
  SaveSlot::kUI.Save(data);
}
