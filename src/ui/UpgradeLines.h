#pragma once
// The six lines of the upgrade menu, by button index: the one table that the menu and
// everything that reads the menu (the autopilot) go by. A line's level lives on the
// manager; what a press of its buy button does at that level is UIManager::NextStep.
// A new line is a new row here (with its fields on UIManager and UpgradeConfig) and its
// vehicle call in UIManager::OnBtnUpgrade.
#include <iterator>
#include <vector>

#include "ui/UIManager.h"

struct UpgradeLine {
  const char* name;  // as the progress lines write it: "mower", "blade count", ...
  // What the menu shows: the line's title (followed by its level) and, under it, what a
  // step of it does, so that lines that look alike read apart.
  const char* title;
  const char* effect;
  std::vector<int> UpgradeConfig::*prices;
  int UIManager::*level;
  platform::Ref<platform::ui::Slider> UIManager::*bar;
  platform::Ref<platform::ui::Text> UIManager::*priceText;
};

inline constexpr UpgradeLine kUpgradeLines[] = {
    {"mower", "Mower", "Bigger deck: +1 power in tough grass", &UpgradeConfig::coastTrimmer,
     &UIManager::currentLvlTrimmer, &UIManager::profressTrimmer, &UIManager::coastTrimmer},
    {"engine", "Engine", "More pull: +1 power in tough grass", &UpgradeConfig::coasEngine,
     &UIManager::currentLvlEngine, &UIManager::profressEngine, &UIManager::coastEngine},
    {"blade count", "Blades", "One more blade: +1 power", &UpgradeConfig::coastCountBlades,
     &UIManager::currentLvlCountBlades, &UIManager::profressCountBlades, &UIManager::coastBlades},
    {"blade strength", "Blade power", "Harder steel: +1 power", &UpgradeConfig::coastStrBlades,
     &UIManager::currentLvlStrBlades, &UIManager::profressStrBlades, &UIManager::coastStrBlades},
    {"speed", "Speed", "Drives faster, mowing or not", &UpgradeConfig::coastSpeed, &UIManager::currentLvlSpeedMove,
     &UIManager::profressSpeedMove, &UIManager::coastSpeedMove},
    {"mower size", "Mower size", "Wider cut in car mode", &UpgradeConfig::coastBigMower,
     &UIManager::currentLvlSizeMower, &UIManager::profressSizeMower, &UIManager::coastSizeMower},
};
inline constexpr int kUpgradeLineCount = static_cast<int>(std::size(kUpgradeLines));
