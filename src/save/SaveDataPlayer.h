#pragma once
// The vehicle's save record ("/dataPlayer.dat").
#include <cstdint>

struct SaveDataPlayer {
  int32_t levelCharacter = 1;
  bool findKey = false;
};
