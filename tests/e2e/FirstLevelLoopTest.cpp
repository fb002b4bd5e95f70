// The game's core loop end to end, as a seeded headless autopilot run of the first level
// plays it: mow, sell the bag at a container, buy an upgrade at the station, and after a
// restart over the same data directory go on with that balance, those levels and that
// cut grass.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "gamesupport/GameHarness.h"
#include "grass/GrassDrawer.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "save/SaveDataUI.h"
#include "save/SaveFile.h"
#include "ui/UIManager.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Character.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

using Levels = std::array<int, 6>;

Levels LevelsOf(const UIManager& ui) {
  return {ui.currentLvlTrimmer,   ui.currentLvlEngine,    ui.currentLvlCountBlades,
          ui.currentLvlStrBlades, ui.currentLvlSpeedMove, ui.currentLvlSizeMower};
}

int CutPoints(World& world) {
  int cut = 0;
  for (GrassDrawer* field : world.FindAll<GrassDrawer>()) cut += field->number2;
  return cut;
}

Autopilot& StartLevel(GameHarness& h) {
  SceneList::LoadFile(AssetDir::File("scenes/mowing.json").string());
  h.Step(2);  // loaded at the end of the first frame, started in the second
  Autopilot* pilot = h.world().FindFirst<Autopilot>();
  EXPECT_TRUE(pilot);
  pilot->Engage();
  return *pilot;
}

// Steps until `done` holds or `seconds` of game time have gone by; true when it held.
template <class Done>
bool RunUntil(GameHarness& h, float seconds, Done done) {
  for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
    h.Step();
    if (done()) return true;
  }
  return false;
}

TEST(FirstLevelLoop, AutopilotSellsBuysAnUpgradeAndARestartGoesOnFromThere) {
  GameHarness h(kFrame, 21);
  Autopilot& pilot = StartLevel(h);

  // Two minutes of game time at most for a sale, a purchase and the drive out.
  bool shopped =
      RunUntil(h, 120, [&] { return h.log().Contains("bought ") && pilot.CurrentTask() == Autopilot::Task::Mow; });
  ASSERT_TRUE(shopped) << "no upgrade bought and the menu left within 120 s";
  EXPECT_TRUE(h.log().Contains("pieces at Container")) << "money earned at a container";
  EXPECT_TRUE(h.log().Contains("upgrade menu closed"));
  UIManager* ui = UIManager::instance.Get();
  ASSERT_TRUE(ui);
  Character* vehicle = h.world().FindWithTag("Player")->Get<Character>();
  ASSERT_TRUE(vehicle);
  EXPECT_FALSE(vehicle->lockMove) << "the closed menu freed the vehicle";
  const Levels levels = LevelsOf(*ui);
  int bought = 0;
  for (int l : levels) bought += l;
  EXPECT_GE(bought, 1);
  // What a player would have: the balance left after paying, the vehicle's level and the grass.
  const int money = ui->countMoney;
  const int levelCharacter = vehicle->levelCharacter;
  const int speedLevel = vehicle->levelIncSpeed;
  const int cut = CutPoints(h.world());
  EXPECT_GT(cut, 0);

  h.Restart();  // closes the game as the window's close button does: every owner saves
  SaveDataUI saved;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataUI.dat", saved), SaveFileStatus::Loaded);
  EXPECT_EQ(saved.totalMoney, money);
  EXPECT_EQ((Levels{saved.currentLvlTrimmer, saved.currentLvlEngine, saved.currentLvlCountBlades,
                    saved.currentLvlStrBlades, saved.currentLvlSpeedMove, saved.currentLvlSizeMower}),
            levels);

  StartLevel(h);
  ui = UIManager::instance.Get();
  ASSERT_TRUE(ui);
  vehicle = h.world().FindWithTag("Player")->Get<Character>();
  ASSERT_TRUE(vehicle);
  EXPECT_EQ(ui->countMoney, money) << "the saved balance arrives on the first frame";
  EXPECT_EQ(LevelsOf(*ui), levels);
  EXPECT_EQ(vehicle->levelCharacter, levelCharacter);
  EXPECT_EQ(vehicle->levelIncSpeed, speedLevel) << "the saved levels are on the vehicle again";
  EXPECT_EQ(CutPoints(h.world()), cut) << "the fields come back as they were mown";

  // The loop goes on from there: the next sale adds to the saved balance.
  const int soldBefore = h.log().Count("pieces at Container");
  bool soldAgain = RunUntil(h, 60, [&] { return h.log().Count("pieces at Container") > soldBefore; });
  ASSERT_TRUE(soldAgain) << "no sale within 60 s after the restart";
  EXPECT_GT(ui->countMoney, money) << "the sale adds to the saved balance";
  EXPECT_GT(CutPoints(h.world()), cut);
}

}  // namespace
}  // namespace platform::testing
