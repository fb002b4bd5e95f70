/*
 * Runs the upgrade menu: it prices each line, takes the money for a press, raises the level and
 * shows the result. Levels and money live on UIManager, prices and blade colours in the config
 * asset, and kUpgradeLines ties them together by button index. NextStep decides what a press would
 * do; the purchase and the price labels both ask it, so they work from the same step.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "ui/UpgradeLines.h"
#include "vehicle/Character.h"

using namespace platform;

namespace {

// Without a config it returns a static empty list, so the reference outlives the call and callers
// need only handle an empty list.
const std::vector<int>& Prices(const UpgradeConfig* config, const UpgradeLine& line) {
  static const std::vector<int> kNone;
  return config ? config->*line.prices : kNone;
}

// The price at `level`; a level outside the list (a save from longer lists) reads the
// nearest end, and a line without prices has nothing to sell.
int PriceAt(const std::vector<int>& prices, int level) {
  // Must come before the clamp, whose upper bound would be -1, below its lower bound of 0. With
  // five prices, level 9 reads entry 4 and level -1 reads entry 0.
  if (prices.empty()) return 0;
  return prices[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(prices.size()) - 1))];
}

Color BladeColor(const UpgradeConfig* config, int strengthLevel) {
  if (!config || config->strColor.empty()) return Color::White();
  int last = static_cast<int>(config->strColor.size()) - 1;
  return config->strColor[static_cast<size_t>(std::clamp(strengthLevel, 0, last))];
}

}  // namespace

int UIManager::LineLevel(int btnIndex) const {
  return btnIndex >= 0 && btnIndex < kUpgradeLineCount ? this->*kUpgradeLines[btnIndex].level : 0;
}

std::string UIManager::LineTitle(int btnIndex) const {
  if (btnIndex < 0 || btnIndex >= kUpgradeLineCount) return {};
  const std::vector<int>& prices = Prices(upgraderConfig.Get(), kUpgradeLines[btnIndex]);
  // The highest level is the last index, not the list's length: five prices run from "Lv 0/4" to
  // "Lv 4/4". An empty list would give -1, hence the floor of 0.
  const int top = std::max(static_cast<int>(prices.size()) - 1, 0);
  const int level = std::clamp(LineLevel(btnIndex), 0, top);
  return std::string(kUpgradeLines[btnIndex].title) + "  Lv " + std::to_string(level) + "/" + std::to_string(top);
}

// With prices {10, 20, 30}, level 1 costs 20 and leads to level 2; level 2 costs 30 but raises
// nothing, so `to` stays 2. A bad index gets the default step.
UIManager::UpgradeStep UIManager::NextStep(int btnIndex) const {
  UpgradeStep step;
  if (btnIndex < 0 || btnIndex >= kUpgradeLineCount) return step;
  const std::vector<int>& prices = Prices(upgraderConfig.Get(), kUpgradeLines[btnIndex]);
  const int level = LineLevel(btnIndex);
  step.price = PriceAt(prices, level);
  step.to = level;
  if (prices.empty()) return step;
  step.sells = true;
  const int last = static_cast<int>(prices.size()) - 1;
  const int raised = std::clamp(level, 0, last) + 1;
  step.raises = raised <= last;
  // The top step: paid for, nothing left to raise.
  step.to = step.raises ? raised : last;
  return step;
}

void UIManager::OnBtnUpgrade(int btnIndex) {
  const UpgradeStep step = NextStep(btnIndex);
  if (step.sells && countMoney >= step.price) {
    AddMoney(-step.price);
    // Written before the vehicle calls, because they and the blade colour below read the level
    // fields: a strength purchase must already show its new colour.
    this->*kUpgradeLines[btnIndex].level = step.to;
    Character* vehicle = player ? player->Get<Character>() : nullptr;
    if (step.raises && vehicle) {
      Color blades = BladeColor(upgraderConfig.Get(), currentLvlStrBlades);
      switch (btnIndex) {
        case 0: vehicle->LevelUpMower(currentLvlTrimmer); break;
        case 1: vehicle->LevelUpEndgine(currentLvlEngine); break;
        case 2: vehicle->LevelCountBlades(currentLvlCountBlades, blades, false); break;
        case 3: vehicle->LevelStrBlades(currentLvlCountBlades, blades, false); break;
        case 4: vehicle->LevelSpeedInc(currentLvlSpeedMove); break;
        case 5: vehicle->LevelSizeMower(currentLvlSizeMower); break;
      }
      // Speed and mower size make the vehicle faster, not stronger.
      if (btnIndex <= 3) vehicle->LevelUp();
    }
  }
  SetUpProgress();
}

void UIManager::SetActiveUpgrade(bool value) {
  if (upgradePanel) upgradePanel->SetActive(value);
}

void UIManager::OnClickBtnClose() {
  if (player)
    if (auto* vehicle = player->Get<Character>()) vehicle->lockMove = false;
  if (upgradePanel) upgradePanel->SetActive(false);
}

void UIManager::OnBtnSound() {
  if (btnAudio) btnAudio->Play();
}

void UIManager::SetUpProgress() {
  for (int i = 0; i < kUpgradeLineCount; ++i) {
    const UpgradeLine& line = kUpgradeLines[i];
    if (const auto& bar = this->*line.bar) bar->SetValue(static_cast<float>(this->*line.level));
    const auto index = static_cast<size_t>(i);
    if (index < lineTitles.size() && lineTitles[index]) lineTitles[index]->SetText(LineTitle(i));
    if (index < lineEffects.size() && lineEffects[index]) lineEffects[index]->SetText(line.effect);
    if (const auto& text = this->*line.priceText) {
      // Without a config only the price label keeps its old text; the bar and title above are
      // already updated, the title reading "Lv 0/0".
      if (!upgraderConfig) continue;
      const UpgradeStep step = NextStep(i);
      text->SetText(step.ReadsMax() ? "MAX" : std::to_string(step.price));
    }
  }
}

// Pushes all stored levels to the vehicle at once; nothing is charged and no level changes.
void UIManager::ApplyLevelsToPlayer() {
  Character* vehicle = player ? player->Get<Character>() : nullptr;
  if (!vehicle) return;
  Color blades = BladeColor(upgraderConfig.Get(), currentLvlStrBlades);
  vehicle->LevelUpMower(currentLvlTrimmer);
  vehicle->LevelUpEndgine(currentLvlEngine);
  vehicle->LevelCountBlades(currentLvlCountBlades, blades, true);
  vehicle->LevelStrBlades(currentLvlCountBlades, blades, true);
  vehicle->LevelSpeedInc(currentLvlSpeedMove);
  vehicle->LevelSizeMower(currentLvlSizeMower);
}
