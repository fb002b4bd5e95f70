#include "ui/UIManager.h"

#include <string>

#include "save/SaveDataUI.h"
#include "save/SaveSlot.h"

platform::Ref<UIManager> UIManager::instance;

void UIManager::OnCreate() {
  if (!instance) instance = this;
  LoadGame();
}

void UIManager::OnStart() { AddMoney(tempMoney); }

void UIManager::AddMoney(int count) { countMoney += count; }

// Filled in by the interface work; kept so the contract links.
std::string UIManager::FormatMoney(int balance) { return std::to_string(balance); }
void UIManager::OnUpdate() {}
void UIManager::LevelFinish() {}
void UIManager::Describe(platform::Fields&) {}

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
