#pragma once
// The vehicle's tuning asset (assets/config/*.json of type "CharacterConfig"), shared by
// every vehicle that names it. The defaults are what a new asset holds.
#include "platform/core/Fields.h"

struct CharacterConfig {
  float baseSpeed = 6;
  float baseTurnSmoothTime = 0.23f;
  float persetSlowDownMove = 33;
  float persetDiffLvlSlowDownMove = 4;
  int coastGrass = 1;  // read by nothing; kept so assets keep their shape
  int powerGrassPerLvl = 10;
  float stepSpeedInc = 0.1f;
  float stepSizeMowerInc = 0.05f;

  void Describe(platform::Fields& f) {
    f.Field("baseSpeed", baseSpeed);
    f.Field("baseTurnSmoothTime", baseTurnSmoothTime);
    f.Field("persetSlowDownMove", persetSlowDownMove);
    f.Field("persetDiffLvlSlowDownMove", persetDiffLvlSlowDownMove);
    f.Field("coastGrass", coastGrass);
    f.Field("powerGrassPerLvl", powerGrassPerLvl);
    f.Field("stepSpeedInc", stepSpeedInc);
    f.Field("stepSizeMowerInc", stepSizeMowerInc);
  }
};
