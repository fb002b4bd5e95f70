#pragma once
// The user-interface manager's save record ("/dataUI.dat"): the balance and the upgrade levels.
#include <cstdint>

struct SaveDataUI {
  int32_t totalMoney = 0;
  int32_t currentLvlTrimmer = 0;
  int32_t currentLvlEngine = 0;
  int32_t currentLvlCountBlades = 0;
  int32_t currentLvlStrBlades = 0;
  int32_t currentLvlSpeedMove = 0;
  int32_t currentLvlSizeMower = 0;
};
