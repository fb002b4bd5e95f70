// The level exit and the chain of scenes: which preferences an exit writes at each place
// in the build, the bag credited, the key dropped (also on disk), the 2 s fade before the
// load, a second hit ignored, and the loop 0 -> 1 -> 2 -> 1 with the grass file names of
// a new play-through. The levels are small scene files under tests/data/levelflow with a
// build list set by each test.
#include "vehicle/Character.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "collection/CollectionRoom.h"
#include "grass/GrassDrawer.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "gamesupport/GameHarness.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataCollection.h"
#include "save/SaveDataUI.h"
#include "save/SaveSlot.h"
#include "ui/LevelCard.h"
#include "ui/ProgressLevel.h"
#include "ui/UIManager.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;

std::string TestScene(const std::string& file) {
  return std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/levelflow/" + file;
}

int Pref(const char* key) { return Preferences::GetInt(key, -1000); }

// Drives the test build: loads scenes, finds the level's vehicle and drives it into the
// exit straight ahead.
struct Flow {
  Flow(GameHarness& harness, const std::vector<std::string>& files) : h(harness) { UseBuild(files); }

  void UseBuild(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (const auto& f : files) paths.push_back(TestScene(f));
    h.world().System<SceneLoader>()->UseBuild(paths);
  }
  // Opens a scene directly (a level as after the start-up scene) and runs its first
  // frames, past the 2 s fade-in.
  void Open(int index) {
    auto loaded = h.world().System<SceneLoader>()->LoadNow(index);
    ASSERT_TRUE(loaded) << loaded.Error();
    h.StepSeconds(2.1f);
  }
  Character& Vehicle() {
    Character* c = h.world().FindFirst<Character>();
    EXPECT_TRUE(c) << "no vehicle in scene " << SceneList::ActiveIndex();
    return *c;
  }
  // Holds the stick forward until the exit has been taken; the frame that took it is
  // the last one stepped.
  void DriveIntoExit() {
    Character& v = Vehicle();
    auto* stick = h.world().FindFirst<ui::Joystick>();
    ASSERT_TRUE(stick);
    stick->Hold({0, 1});
    for (int i = 0; i < 200 && !v.lockMove; ++i) h.Step();
    stick->Release();
    ASSERT_TRUE(v.lockMove) << "the vehicle never reached the exit";
  }
  // Waits out the fade and the load.
  void AwaitNextScene() { h.StepSeconds(2.2f); }
  GrassDrawer& Field(const std::string& name) {
    for (GrassDrawer* g : h.world().FindAll<GrassDrawer>())
      if (g->Owner().Name() == name) return *g;
    ADD_FAILURE() << "no field " << name;
    return *h.world().FindFirst<GrassDrawer>();
  }
  bool FileExists(const std::string& name) const { return std::filesystem::exists(h.dataDir() / name); }

  GameHarness& h;
};

TEST(CharacterLevelExit, TheExitStoresTheNextSceneAndOnlyTheLastLevelStartsANewPlayThrough) {
  struct Case {
    const char* name;
    const char* lastLevel;  // scene 4 of the build
    int leave;
    int index;        // "Index_Level" written
    int finishAll;    // written
    int maxLvlGrass;  // starts at 3
    int finishAllBefore = 2;
  };
  const Case cases[] = {
      {"leaving the first level", "level2.json", 1, 2, 2, 3},
      {"leaving scene 2 of 0..4", "level2.json", 2, 3, 2, 3},
      {"leaving the last but one", "level2.json", 3, 4, 2, 3},
      // Levels 3 and 6 in the file, each raised by the stored 3 at creation: 9.
      {"leaving the last level", "level2.json", 4, 1, 3, 9},
      {"leaving a last level without grass", "level_nograss.json", 4, 1, 3, 3},
      // A counter no play can reach (an edited file) is read at its bound and stays there.
      {"leaving the last level with the counter at its top", "level2.json", 4, 1, 1'000'000, 9, INT32_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    Preferences::SetInt("FinishAll", c.finishAllBefore);
    Preferences::SetInt("MaxLvlGrass", 3);
    Flow flow(h, {"startup.json", "level1.json", "level1.json", "level1.json", c.lastLevel});
    flow.Open(c.leave);
    flow.DriveIntoExit();
    EXPECT_EQ(Pref("Index_Level"), c.index);
    EXPECT_EQ(Pref("FinishAll"), c.finishAll);
    EXPECT_EQ(Pref("MaxLvlGrass"), c.maxLvlGrass);
    EXPECT_TRUE(h.log().Contains("Set scene index - " + std::to_string(c.index)));
    flow.AwaitNextScene();
    EXPECT_EQ(SceneList::ActiveIndex(), c.index);
  }
}

TEST(CharacterLevelExit, TheBagIsCreditedAtTheHitAndTheLoadFollowsATwoSecondFade) {
  for (int worth : {120, 0}) {
    SCOPED_TRACE(worth);
    GameHarness h(kFrame);
    Flow flow(h, {"startup.json", "level1.json", "level_nograss.json"});
    flow.Open(1);
    Character& v = flow.Vehicle();
    for (int value : {70, 50}) {
      if (worth == 0) break;
      SceneObject& piece = h.Make("Piece" + std::to_string(value));
      piece.Add<LootDrop>().coastLoot = value;
      piece.Get<LootDrop>()->SetEnabled(false);
      v.takerLoot->OnCompleteToAddList(piece);
    }
    UIManager& ui = *UIManager::instance;
    ui.AddMoney(30);
    ASSERT_TRUE(CollectionRoom::instance);
    CollectionRoom::instance->AddNewItem(3);
    ui::Image& fader = *ui.fader;
    ASSERT_LT(fader.color.a, 0.01f) << "faded in";

    flow.DriveIntoExit();
    EXPECT_EQ(ui.countMoney, 30 + worth) << "credited before the fade";
    EXPECT_EQ(v.takerLoot->listObjects.size(), worth ? 2u : 0u) << "the pieces stay in the bag";
    // On disk from the exit on, not only when the scene goes after the fade: a game ended
    // during the fade keeps the level's earnings and the bag's credit.
    SaveDataUI onDisk;
    ASSERT_EQ(SaveSlot::kUI.Load(onDisk), SaveFileStatus::Loaded);
    EXPECT_EQ(onDisk.totalMoney, 30 + worth);
    SaveDataCollection found;
    ASSERT_EQ(SaveSlot::kCollection.Load(found), SaveFileStatus::Loaded);
    EXPECT_EQ(found.newListItems, (std::vector<int32_t>{3}));
    h.StepSeconds(1);
    EXPECT_GT(fader.color.a, 0.2f);
    EXPECT_LT(fader.color.a, 1.0f);
    h.StepSeconds(0.9f);
    EXPECT_EQ(SceneList::ActiveIndex(), 1) << "still fading";
    h.StepSeconds(0.2f);
    EXPECT_EQ(SceneList::ActiveIndex(), 2);
    EXPECT_TRUE(h.log().Contains("Game UI data saved!"));
  }
}

// The payoff over the fade: the level, its stars and what it earned (sales and the bag,
// not the balance brought in), shown at the exit and read over the darkening screen,
// while the fade and the load keep their 2 s.
TEST(CharacterLevelExit, ALevelCompleteCardShowsOverTheFadeWithoutDelayingTheLoad) {
  GameHarness h(kFrame);
  SaveDataUI saved;
  saved.totalMoney = 500;
  ASSERT_TRUE(SaveSlot::kUI.Save(saved));
  Flow flow(h, {"startup.json", "level1.json", "level_nograss.json"});
  flow.Open(1);
  UIManager& ui = *UIManager::instance;
  LevelCard* card = ui.Owner().FindInChildren<LevelCard>(true);
  ASSERT_TRUE(card && card->title && card->earned && card->stars.size() == 3u);
  EXPECT_FALSE(card->Shown());
  ui.levelProgress->SetupSlider(100);
  ui.levelProgress->UpdateSlider(50);  // 50 % cut: one star
  ui.AddMoney(40);
  ui.AddMoney(-15);  // an upgrade bought is not taken off what was earned
  Character& v = flow.Vehicle();
  SceneObject& piece = h.Make("Piece");
  piece.Add<LootDrop>().coastLoot = 80;
  piece.Get<LootDrop>()->SetEnabled(false);
  v.takerLoot->OnCompleteToAddList(piece);

  flow.DriveIntoExit();
  ASSERT_TRUE(card->Shown()) << "at the exit";
  EXPECT_EQ(card->title->GetText(), "LEVEL 1 COMPLETE");
  EXPECT_EQ(card->StarsLit(), 0) << "the stars come one by one";
  h.StepSeconds(1.2f);
  EXPECT_EQ(card->StarsLit(), 1);
  EXPECT_EQ(card->EarnedShown(), 120);
  EXPECT_EQ(card->earned->GetText(), "+120");
  EXPECT_EQ(ui.countMoney, 500 + 40 - 15 + 80);
  h.StepSeconds(0.7f);
  EXPECT_EQ(SceneList::ActiveIndex(), 1) << "still fading";
  h.StepSeconds(0.2f);
  EXPECT_EQ(SceneList::ActiveIndex(), 2) << "the load comes when it always did";
}

TEST(CharacterLevelExit, ASecondHitDuringTheFadeChangesNothing) {
  GameHarness h(kFrame);
  Flow flow(h, {"startup.json", "level1.json", "level2.json"});
  flow.Open(2);
  Character& v = flow.Vehicle();
  SceneObject& piece = h.Make("Piece");
  piece.Add<LootDrop>().coastLoot = 40;
  piece.Get<LootDrop>()->SetEnabled(false);
  v.takerLoot->OnCompleteToAddList(piece);
  flow.DriveIntoExit();
  const int money = UIManager::instance->countMoney;
  const int finishAll = Pref("FinishAll");
  ASSERT_EQ(money, 40);
  ASSERT_EQ(finishAll, 1);

  // Pushed against the exit again during the fade: the locked vehicle ignores the hits.
  auto* body = v.Get<CharacterBody>();
  for (int i = 0; i < 20; ++i) {
    body->Move({0, 0, 0.5f});
    h.Step();
  }
  EXPECT_EQ(UIManager::instance->countMoney, money);
  EXPECT_EQ(Pref("FinishAll"), finishAll);
  EXPECT_EQ(Pref("Index_Level"), 1);
  EXPECT_EQ(h.log().Count("Set scene index - "), 1);
  flow.AwaitNextScene();
  EXPECT_EQ(SceneList::ActiveIndex(), 1);
  EXPECT_EQ(h.log().Count("scene loaded: "), 2) << "one load after the exit";
  EXPECT_EQ(UIManager::instance->countMoney, 40) << "the next level starts with the saved balance";
}

TEST(CharacterLevelExit, TheKeyStaysBehindInTheNextLevelAndAfterARestart) {
  GameHarness h(kFrame);
  Flow flow(h, {"startup.json", "level1.json", "level_nograss.json"});
  flow.Open(1);
  flow.Vehicle().findKey = true;
  // The record on disk holds the key, as after the game went to the background.
  SaveDataPlayer withKey;
  withKey.findKey = true;
  SaveSlot::kPlayer.Save(withKey);
  flow.DriveIntoExit();
  EXPECT_FALSE(flow.Vehicle().findKey);
  // On disk from the exit on: a game that ends during the fade keeps no key either.
  SaveDataPlayer saved;
  ASSERT_EQ(SaveSlot::kPlayer.Load(saved), SaveFileStatus::Loaded);
  EXPECT_FALSE(saved.findKey);

  flow.AwaitNextScene();
  ASSERT_EQ(SceneList::ActiveIndex(), 2);
  EXPECT_FALSE(flow.Vehicle().findKey);

  h.Restart();
  flow.UseBuild({"startup.json", "level1.json", "level_nograss.json"});
  flow.Open(0);
  h.StepSeconds(0.2f);
  ASSERT_EQ(SceneList::ActiveIndex(), 2) << "the start-up scene opens the level reached";
  EXPECT_FALSE(flow.Vehicle().findKey);
}

TEST(CharacterLevelExit, TheLoopFromStartUpThroughBothLevelsBackToTheFirstWithFreshGrass) {
  GameHarness h(kFrame);
  const std::vector<std::string> build{"startup.json", "level1.json", "level2.json"};
  Flow flow(h, build);

  // First start, empty preference store: the start-up scene logs what it read and loads
  // the first level in the background, not within its own first frame.
  ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(0));
  h.Step();
  EXPECT_TRUE(h.log().Contains("Load scene index - 1"));
  EXPECT_TRUE(h.log().Contains("Load max level grass - 0"));
  EXPECT_EQ(SceneList::ActiveIndex(), 0);
  h.StepSeconds(2.5f);
  ASSERT_EQ(SceneList::ActiveIndex(), 1);
  GrassDrawer& first = flow.Field("Grass");
  EXPECT_EQ(first.levelGrass, 2);
  EXPECT_EQ(first.SavePath(), (h.dataDir() / "Zone1Grass0.dat").string());
  first.Cutter(first.Owner().Position(), 2);
  const int cutFirst = first.number2;
  ASSERT_GT(cutFirst, 0);
  flow.DriveIntoExit();
  EXPECT_EQ(Pref("Index_Level"), 2);
  EXPECT_EQ(Pref("FinishAll"), -1000) << "not written before the last level";
  EXPECT_EQ(Pref("MaxLvlGrass"), -1000);
  flow.AwaitNextScene();
  ASSERT_EQ(SceneList::ActiveIndex(), 2);
  EXPECT_TRUE(flow.FileExists("Zone1Grass0.dat")) << "saved when the level went";

  GrassDrawer& strong = flow.Field("GrassB");
  EXPECT_EQ(strong.levelGrass, 6);
  strong.Cutter(strong.Owner().Position(), 2);
  flow.DriveIntoExit();
  EXPECT_EQ(Pref("Index_Level"), 1);
  EXPECT_EQ(Pref("FinishAll"), 1);
  EXPECT_EQ(Pref("MaxLvlGrass"), 6);
  flow.AwaitNextScene();
  ASSERT_EQ(SceneList::ActiveIndex(), 1);
  EXPECT_TRUE(flow.FileExists("Zone2GrassB0.dat"));

  // The second play-through: new file names, so the field starts uncut and stronger.
  GrassDrawer& again = flow.Field("Grass");
  EXPECT_EQ(again.SavePath(), (h.dataDir() / "Zone1Grass1.dat").string());
  EXPECT_EQ(again.number2, 0);
  EXPECT_EQ(again.number, again.GetAllPoint());
  EXPECT_EQ(again.levelGrass, 2 + 6);
  EXPECT_FALSE(flow.FileExists("Zone1Grass0.dat")) << "the old pass's file is never read again: gone";
  EXPECT_TRUE(flow.FileExists("Zone2GrassB0.dat")) << "until its own field is created again";

  // Restarted: the start-up scene reports the stored values and opens the first level.
  h.Restart();
  flow.UseBuild(build);
  flow.Open(0);
  h.StepSeconds(0.2f);
  EXPECT_EQ(h.log().Count("Load scene index - 1"), 2) << "the log runs on across the restart";
  EXPECT_TRUE(h.log().Contains("Load max level grass - 6"));
  ASSERT_EQ(SceneList::ActiveIndex(), 1);
  EXPECT_EQ(flow.Field("Grass").number2, 0);
}

uintmax_t DirectoryBytes(const std::filesystem::path& dir) {
  uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) bytes += e.file_size();
  return bytes;
}

// Each pass through the scenes names its grass files anew; the files of earlier passes
// are never read again and must not pile up on the device.
TEST(CharacterLevelExit, TheDataDirectoryDoesNotGrowWithThePlayThroughs) {
  GameHarness h(kFrame);
  Flow flow(h, {"startup.json", "level1.json", "level2.json"});
  flow.Open(1);
  uintmax_t afterOne = 0;
  for (int pass = 0; pass < 10; ++pass) {
    SCOPED_TRACE(pass);
    for (const char* field : {"Grass", "GrassB"}) {
      GrassDrawer& g = flow.Field(field);
      g.Cutter(g.Owner().Position(), 2);
      flow.DriveIntoExit();
      flow.AwaitNextScene();
    }
    if (pass == 0) afterOne = DirectoryBytes(h.dataDir());
  }
  ASSERT_EQ(Pref("FinishAll"), 10);
  EXPECT_LE(DirectoryBytes(h.dataDir()), afterOne * 13 / 10) << "one pass: " << afterOne << " bytes";
  // The first level of the eleventh pass is open: its field's files are all gone; the
  // second level's last file waits for that level.
  EXPECT_TRUE(flow.FileExists("Zone2GrassB9.dat"));
  for (int k = 0; k < 10; ++k) {
    EXPECT_FALSE(flow.FileExists("Zone1Grass" + std::to_string(k) + ".dat")) << k;
    if (k < 9) {
      EXPECT_FALSE(flow.FileExists("Zone2GrassB" + std::to_string(k) + ".dat")) << k;
    }
  }
}

// Only the field's own names of earlier passes go: not another field's whose name
// begins the same, not a copy set aside, not a later pass's, not a name the rule never
// writes.
TEST(CharacterLevelExit, OnlyTheFieldsOwnFilesOfEarlierPassesAreRemoved) {
  GameHarness h(kFrame);
  Preferences::SetInt("FinishAll", 12);
  const std::vector<std::string> kept{"Zone1Grass13.dat",        "Zone1Grass1x.dat",        "Zone1Grass05.dat",
                                      "Zone1Grass-1.dat",        "Zone1Grass3.dat.corrupt", "Zone1Grass3.dat.tmp.1.2",
                                      "Zone1GrassB3.dat",        "Zone2Grass3.dat",         "xZone1Grass3.dat"};
  const std::vector<std::string> removed{"Zone1Grass0.dat", "Zone1Grass3.dat", "Zone1Grass11.dat"};
  for (const auto& name : kept) ASSERT_TRUE(WriteFileAtomic(h.dataDir() / name, "x"));
  for (const auto& name : removed) ASSERT_TRUE(WriteFileAtomic(h.dataDir() / name, "x"));
  Flow flow(h, {"startup.json", "level1.json"});
  flow.Open(1);
  for (const auto& name : kept) EXPECT_TRUE(flow.FileExists(name)) << name;
  for (const auto& name : removed) EXPECT_FALSE(flow.FileExists(name)) << name;
}

}  // namespace
}  // namespace platform::testing
