#include <algorithm>
#include <string>
#include <vector>

#include "ui/UIManager.h"
#include "vehicle/Character.h"

using namespace platform;

namespace {

// One line of the upgrade menu, by button index: its price list, level, bar and price text.
struct MenuLine {
  std::vector<int> UpgradeConfig::*prices;
  int UIManager::*level;
  Ref<ui::Slider> UIManager::*bar;
  Ref<ui::Text> UIManager::*price;
};

constexpr MenuLine kLines[] = {
    {&UpgradeConfig::coastTrimmer, &UIManager::currentLvlTrimmer, &UIManager::profressTrimmer, &UIManager::coastTrimmer},
    {&UpgradeConfig::coasEngine, &UIManager::currentLvlEngine, &UIManager::profressEngine, &UIManager::coastEngine},
    {&UpgradeConfig::coastCountBlades, &UIManager::currentLvlCountBlades, &UIManager::profressCountBlades,
     &UIManager::coastBlades},
    {&UpgradeConfig::coastStrBlades, &UIManager::currentLvlStrBlades, &UIManager::profressStrBlades,
     &UIManager::coastStrBlades},
    {&UpgradeConfig::coastSpeed, &UIManager::currentLvlSpeedMove, &UIManager::profressSpeedMove,
     &UIManager::coastSpeedMove},
    {&UpgradeConfig::coastBigMower, &UIManager::currentLvlSizeMower, &UIManager::profressSizeMower,
     &UIManager::coastSizeMower},
};
constexpr int kLineCount = static_cast<int>(std::size(kLines));

const std::vector<int>& Prices(const UpgradeConfig* config, const MenuLine& line) {
  static const std::vector<int> kNone;
  return config ? config->*line.prices : kNone;
}

// The price at `level`; a level outside the list (a save from longer lists) reads the
// nearest end, and a line without prices has nothing to sell.
int PriceAt(const std::vector<int>& prices, int level) {
  if (prices.empty()) return 0;
  return prices[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(prices.size()) - 1))];
}

Color BladeColor(const UpgradeConfig* config, int strengthLevel) {
  if (!config || config->strColor.empty()) return Color::White();
  int last = static_cast<int>(config->strColor.size()) - 1;
  return config->strColor[static_cast<size_t>(std::clamp(strengthLevel, 0, last))];
}

}  // namespace

void UIManager::OnBtnUpgrade(int btnIndex) {
  if (btnIndex >= 0 && btnIndex < kLineCount) {
    const MenuLine& line = kLines[btnIndex];
    const std::vector<int>& prices = Prices(upgraderConfig.Get(), line);
    int& level = this->*line.level;
    int price = PriceAt(prices, level);
    if (!prices.empty() && countMoney >= price) {
      AddMoney(-price);
      int last = static_cast<int>(prices.size()) - 1;
      int raised = std::clamp(level, 0, last) + 1;
      if (raised <= last) {
        level = raised;
        Character* vehicle = player ? player->Get<Character>() : nullptr;
        if (vehicle) {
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
      } else {
        // The top step: paid for, nothing left to raise.
        level = last;
      }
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
  for (const MenuLine& line : kLines) {
    int level = this->*line.level;
    if (const auto& bar = this->*line.bar) bar->SetValue(static_cast<float>(level));
    if (const auto& text = this->*line.price) {
      if (!upgraderConfig) continue;
      int price = PriceAt(Prices(upgraderConfig.Get(), line), level);
      text->SetText(price < 1 ? "MAX" : std::to_string(price));
    }
  }
}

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
