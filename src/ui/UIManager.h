#pragma once
// The level's user-interface manager: the one money balance and its text, the single
// entry for changing it, the upgrade menu and its six lines, the heads-up display (boost
// bar, level progress, collection button, fader), the level timer, and the save file of
// the balance and the upgrade levels.
//
// Definitions are split by concern: UIManager.cpp (start-up, money, timer, save),
// UIManagerMenu.cpp (upgrade menu), UIManagerHud.cpp (heads-up display).
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ClaimedInstance.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/UpgradeConfig.h"
#include "vehicle/BoostType.h"

class BoosUIIcon;
class ProgressLevel;

class UIManager : public platform::Behaviour {
 public:
  // The scene's manager: the first one created while the slot is empty or destroyed.
  static platform::ClaimedInstance<UIManager> instance;

  platform::Ref<platform::ui::Text> countMoneyTxt;
  platform::Ref<platform::SceneObject> upgradePanel;
  platform::Ref<platform::ui::Slider> sliderBoost;
  platform::Ref<platform::SceneObject> boostText;
  platform::Ref<platform::ParticleSystem> ps_Boost;
  platform::Ref<ProgressLevel> levelProgress;
  platform::AssetRef<const UpgradeConfig> upgraderConfig;
  platform::Ref<platform::ui::Slider> profressTrimmer;
  platform::Ref<platform::ui::Text> coastTrimmer;
  platform::Ref<platform::ui::Slider> profressEngine;
  platform::Ref<platform::ui::Text> coastEngine;
  platform::Ref<platform::ui::Slider> profressCountBlades;
  platform::Ref<platform::ui::Text> coastBlades;
  platform::Ref<platform::ui::Slider> profressStrBlades;
  platform::Ref<platform::ui::Text> coastStrBlades;
  platform::Ref<platform::ui::Slider> profressSpeedMove;
  platform::Ref<platform::ui::Text> coastSpeedMove;
  platform::Ref<platform::ui::Slider> profressSizeMower;
  platform::Ref<platform::ui::Text> coastSizeMower;
  // Optional, by button index: each line's title with its level ("Mower  Lv 2/9") and
  // what a step of it does, both written with the prices (UpgradeLines.h).
  std::vector<platform::Ref<platform::ui::Text>> lineTitles;
  std::vector<platform::Ref<platform::ui::Text>> lineEffects;
  platform::Ref<platform::SceneObject> collectionBtn;
  platform::AssetRef<platform::ui::Sprite> openCollectionSprite;
  std::shared_ptr<platform::ui::Sprite> closeCollectionSprite;
  platform::Ref<platform::ParticleSystem> ps_collectionBtn;
  // Optional "NEW" badge on the collection button, shown with the open sprite.
  platform::Ref<platform::SceneObject> newCollectionMark;
  platform::Ref<platform::SceneObject> canvasMenu;
  platform::Ref<platform::ui::Image> fader;
  int countMoney = 0;
  bool doPunchMoney = false;
  platform::Ref<platform::SceneObject> player;
  int currentLvlTrimmer = 0;
  int currentLvlEngine = 0;
  int currentLvlCountBlades = 0;
  int currentLvlStrBlades = 0;
  int currentLvlSpeedMove = 0;
  int currentLvlSizeMower = 0;
  platform::Ref<platform::AudioSource> btnAudio;
  // The balance read from the save file, added on the first frame.
  int tempMoney = 0;
  // The boost icon panel among the manager's children, found on the first frame.
  platform::Ref<BoosUIIcon> boostUIIcon;
  float timeLevelSeconds = 0;
  // What the level has paid in so far (sales, walls, the bag at the exit, rewards; not
  // the balance brought in), for the level-complete card.
  int earnedInLevel = 0;

  // Every change of the balance goes through here; a negative count is a payment. Never
  // refuses: a caller that must not overdraw checks countMoney first.
  void AddMoney(int count);
  // The balance as the money text shows it: "0.00" with K, M or B above 1000, plain
  // digits otherwise, whatever the machine's locale.
  static std::string FormatMoney(int balance);

  // Upgrade menu. Its lines, by button index, are the table of UpgradeLines.h.
  // What a press of a line's buy button does now. A line without prices takes nothing
  // (`sells` false). Otherwise the press takes `price`, the entry at the line's level (a
  // level outside the list reads the nearest end; a price below 1 reads "MAX"), and
  // leaves the line at level `to`: one up (`raises`), or at the top (the list's last
  // index) where nothing is left to raise.
  struct UpgradeStep {
    bool sells = false;
    int price = 0;
    bool raises = false;
    int to = 0;
    bool ReadsMax() const { return price < 1; }
  };
  UpgradeStep NextStep(int btnIndex) const;
  // The current level of a line (0 for an index outside the table).
  int LineLevel(int btnIndex) const;
  // The menu's title of a line with its level and top level: "Mower  Lv 2/9".
  std::string LineTitle(int btnIndex) const;
  void OnBtnUpgrade(int btnIndex);
  void SetActiveUpgrade(bool value);
  void OnClickBtnClose();
  // Reports the level's time to analytics when a reporter exists, and shows the
  // level-complete card (a LevelCard among the manager's children) over the exit's fade.
  void LevelFinish();

  // Heads-up display.
  // A vegetable boost of `type` begins (show) or ends: its icon on the boost panel.
  void ShowBoostUI(bool show, BoostType type);
  void UpdateBoost(float value);
  void ShowBoost();
  void StartResetBoost();
  void SetUpLevelProgress(int maxValue);
  void UpdateLevelProgress(int value);
  // The collection button's position: screen pixels on its overlay canvas, z 0.
  platform::Vector3 GetPosCollection() const;
  void ShowNewCollectionEffect(bool show);
  void OnShowCollection(bool show);
  void FaderStart(int endValue, float time);

  // Writes the balance and the upgrade levels now. Besides pause and destruction, the
  // level exit calls it: the scene is destroyed only after the fade, and a game ended
  // during the fade must not lose what the level and the bag earned.
  void SaveGame();

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnBtnSound();
  void SetUpProgress();
  // Shows the saved levels on the vehicle without effects (first frame).
  void ApplyLevelsToPlayer();
  void LoadGame();

  bool loadedMoneyAdded_ = false;  // tempMoney is in countMoney (the first frame has run)
};
