#pragma once
// The player's mowing vehicle. This first cut holds the saved state the cutting volume
// and the save file touch; driving, upgrades and boosts arrive with the vehicle work.
#include "platform/core/Behaviour.h"

class Character : public platform::Behaviour {
 public:
  int levelCharacter = 1;
  bool findKey = false;

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void LoadGame();
  void SaveGame();
};
