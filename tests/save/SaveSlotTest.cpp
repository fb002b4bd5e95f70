// The owners of the save files, end to end: the vehicle and the user-interface manager
// load at creation, save at pause and destruction, and survive restarts and damage.
#include "save/SaveSlot.h"

#include <gtest/gtest.h>

#include "platform/storage/AtomicFile.h"
#include "support/SceneHarness.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"

namespace platform::testing {
namespace {

struct Owners {
  explicit Owners(SceneHarness& h) {
    character = &h.MakeWith<Character>("Vehicle");
    ui = &h.MakeWith<UIManager>("UI");
  }
  Character* character;
  UIManager* ui;
};

TEST(SaveSlot, FirstStartLogsNoSaveAndKeepsDefaults) {
  SceneHarness h;
  Owners o(h);
  EXPECT_TRUE(h.log().Contains("There is player no save data!"));
  EXPECT_TRUE(h.log().Contains("There is UI no save data!"));
  EXPECT_EQ(o.character->levelCharacter, 1);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 0);
}

TEST(SaveSlot, PauseWritesResumeDoesNot) {
  SceneHarness h;
  Owners o(h);
  h.world().SendPause(true);
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "dataPlayer.dat"));
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "dataUI.dat"));
  EXPECT_EQ(h.log().Count("Game player data saved!"), 1);
  h.world().SendPause(false);
  h.world().SendQuit();
  EXPECT_EQ(h.log().Count("Game UI data saved!"), 1) << "resume and quit write nothing";
}

TEST(SaveSlot, BalanceAndLevelsSurviveARestartAndArriveOnTheFirstFrame) {
  SceneHarness h;
  {
    Owners o(h);
    h.Step();
    o.ui->AddMoney(250);
    o.ui->currentLvlTrimmer = 1;
    o.ui->currentLvlEngine = 2;
    o.ui->currentLvlCountBlades = 3;
    o.ui->currentLvlSizeMower = 1;
    o.character->levelCharacter = 4;
    o.character->findKey = true;
  }
  h.Restart();  // destruction saves
  Owners o(h);
  EXPECT_TRUE(h.log().Contains("Game UI data loaded!"));
  EXPECT_TRUE(h.log().Contains("Game player data loaded!"));
  EXPECT_EQ(o.ui->countMoney, 0) << "not at creation";
  EXPECT_EQ(o.ui->tempMoney, 250);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 250);
  EXPECT_EQ(std::vector<int>({o.ui->currentLvlTrimmer, o.ui->currentLvlEngine, o.ui->currentLvlCountBlades,
                              o.ui->currentLvlStrBlades, o.ui->currentLvlSpeedMove, o.ui->currentLvlSizeMower}),
            std::vector<int>({1, 2, 3, 0, 0, 1}));
  EXPECT_EQ(o.character->levelCharacter, 4);
  EXPECT_TRUE(o.character->findKey);
}

TEST(SaveSlot, ADamagedFileIsSetAsideWithoutTouchingTheOthers) {
  SceneHarness h;
  {
    Owners o(h);
    h.Step();
    o.ui->AddMoney(99);
    o.character->levelCharacter = 7;
  }
  h.Restart();
  ASSERT_TRUE(WriteFileAtomic(h.dataDir() / "dataUI.dat", std::string("\0\1\0\0\0garbage", 12)));
  h.Restart();
  Owners o(h);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 0);
  EXPECT_TRUE(h.log().Contains("dataUI.dat is damaged"));
  EXPECT_TRUE(std::filesystem::exists(h.dataDir() / "dataUI.dat.corrupt"));
  EXPECT_EQ(o.character->levelCharacter, 7) << "the vehicle's file is untouched";
}

TEST(SaveSlot, AFileOfAnotherOwnerIsNotTakenForThisOne) {
  SceneHarness h;
  {
    Owners o(h);
    o.character->levelCharacter = 5;
  }
  h.Restart();
  std::filesystem::copy_file(h.dataDir() / "dataPlayer.dat", h.dataDir() / "dataUI.dat",
                             std::filesystem::copy_options::overwrite_existing);
  h.Restart();
  Owners o(h);
  h.Step();
  EXPECT_EQ(o.ui->countMoney, 0);
  EXPECT_TRUE(h.log().Contains("dataUI.dat is damaged"));
}

}  // namespace
}  // namespace platform::testing
