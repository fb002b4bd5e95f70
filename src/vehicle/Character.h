#pragma once
// The player's mowing vehicle: its level and whether it carries a key, which the cutting
// volume sets and its save file keeps.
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
