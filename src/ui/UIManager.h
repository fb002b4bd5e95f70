#pragma once
// The level's user-interface manager: the one balance, the single entry for changing it,
// the six upgrade levels, and their save file.
#include "platform/core/Behaviour.h"
#include "platform/core/ClaimedInstance.h"

class UIManager : public platform::Behaviour {
 public:
  // The scene's manager: the first one created while the slot is empty or destroyed.
  static platform::ClaimedInstance<UIManager> instance;

  int countMoney = 0;
  int currentLvlTrimmer = 0;
  int currentLvlEngine = 0;
  int currentLvlCountBlades = 0;
  int currentLvlStrBlades = 0;
  int currentLvlSpeedMove = 0;
  int currentLvlSizeMower = 0;
  // The balance read from the save file, added on the first frame.
  int tempMoney = 0;

  // Every change of the balance goes through here; a negative count is a payment.
  void AddMoney(int count);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void LoadGame();
  void SaveGame();

  bool loadedMoneyAdded_ = false;  // tempMoney is in countMoney (the first frame has run)
};
