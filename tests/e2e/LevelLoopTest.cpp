// The whole loop of levels as a seeded headless autopilot run plays it over the game's own
// build: the start-up scene opens the first level; in each level the key drops and is
// taken, the walls are broken and paid, a vegetable boost runs, the gate opens and the
// exit is taken; after the last level play returns to the first with a new play-through.
// At each change of scene the preferences, the save files and the grass file names are
// what the exit and the unload leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamesupport/GameHarness.h"
#include "grass/GrassDrawer.h"
#include "platform/core/Application.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Preferences.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"
#include "save/SaveFile.h"
#include "save/SaveSlot.h"
#include "ui/UIManager.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Character.h"
#include "world/WallScript.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Game seconds a level may take under the autopilot (it takes about two minutes).
constexpr float kLevelSeconds = 400;

int Pref(const char* key) { return Preferences::GetInt(key, -1000); }

// Every vehicle of the run drives itself, as with --autopilot on the command line.
struct AutopilotFlag {
  AutopilotFlag() { Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlag() { Application::SetGameFlags({}); }
};

template <class Done>
bool RunUntil(GameHarness& h, float seconds, Done done) {
  for (int f = 0; f < static_cast<int>(seconds / kFrame); ++f) {
    h.Step();
    if (done()) return true;
  }
  return false;
}

// The level's fields by save file, with their levels.
std::map<std::string, int> Fields(World& world) {
  std::map<std::string, int> out;
  for (GrassDrawer* g : world.FindAll<GrassDrawer>()) out[g->SavePath()] = g->levelGrass;
  return out;
}

struct LevelRun {
  std::map<std::string, int> fields;  // save file -> level, as the level started
  int balanceAtExit = 0;
};

// Plays the loaded level until its exit is taken, checking the level's events on the way.
LevelRun PlayLevel(GameHarness& h, int index) {
  LevelRun run;
  run.fields = Fields(h.world());
  const int exitsBefore = h.log().Count("Set scene index - ");
  const int keysBefore = h.log().Count(": key taken");
  const int gatesBefore = h.log().Count(": Gate open");
  const int boostsBefore = h.log().Count(" boost for 10 s");
  const int wallsBefore = h.log().Count(" pieces paid; balance");
  std::set<const SceneObject*> walls;
  for (WallScript* piece : h.world().FindAll<WallScript>()) walls.insert(piece->Owner().Parent());
  EXPECT_GE(walls.size(), 2u);
  bool left = RunUntil(h, kLevelSeconds, [&] { return h.log().Count("Set scene index - ") > exitsBefore; });
  EXPECT_TRUE(left) << "level " << index << " not left within " << kLevelSeconds << " s";
  EXPECT_EQ(h.log().Count(": key taken"), keysBefore + 1);
  EXPECT_EQ(h.log().Count(": Gate open"), gatesBefore + 1) << "the gate opened on the way";
  EXPECT_GT(h.log().Count(" boost for 10 s"), boostsBefore);
  EXPECT_TRUE(h.log().Contains("key dropped at"));
  // Every wall of the level broke to its last piece before the exit.
  EXPECT_EQ(h.log().Count(" pieces paid; balance"), wallsBefore + static_cast<int>(walls.size()));
  Character* vehicle = h.world().FindFirst<Character>();
  EXPECT_TRUE(vehicle && vehicle->lockMove && !vehicle->findKey) << "the exit drops the key";
  run.balanceAtExit = UIManager::instance ? UIManager::instance->countMoney : -1;
  // The next scene, after the fade.
  EXPECT_TRUE(RunUntil(h, 3, [&] { return SceneList::ActiveIndex() != index; }));
  h.Step(2);
  return run;
}

// What the unload of a level leaves on disk: every field's file, the vehicle's record
// without the key and the interface's balance, which the next level started from.
void ExpectSaved(GameHarness& h, const LevelRun& run) {
  for (const auto& [file, level] : run.fields) EXPECT_TRUE(std::filesystem::exists(file)) << file;
  SaveDataPlayer player;
  ASSERT_EQ(SaveSlot::kPlayer.Load(player), SaveFileStatus::Loaded);
  EXPECT_FALSE(player.findKey);
  SaveDataUI ui;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataUI.dat", ui), SaveFileStatus::Loaded);
  EXPECT_EQ(ui.totalMoney, run.balanceAtExit);
}

TEST(LevelLoop, TheAutopilotPlaysEveryLevelAndComesBackToTheFirstWithFreshStrongerGrass) {
  AutopilotFlag flag;
  GameHarness h(kFrame, 5);
  const int levels = SceneList::Count() - 1;
  ASSERT_GE(levels, 2);

  ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(0));
  h.Step();
  EXPECT_TRUE(h.log().Contains("Load scene index - 1"));
  EXPECT_TRUE(h.log().Contains("Load max level grass - 0"));
  ASSERT_TRUE(RunUntil(h, 5, [] { return SceneList::ActiveIndex() == 1; }));
  h.Step(2);

  std::vector<LevelRun> runs;
  int highest = 0;
  for (int index = 1; index <= levels; ++index) {
    SCOPED_TRACE("level " + std::to_string(index));
    ASSERT_EQ(SceneList::ActiveIndex(), index);
    EXPECT_TRUE(h.log().Contains("autopilot") && h.log().Contains("level " + std::to_string(index) + " loaded"));
    auto fields = Fields(h.world());
    for (const auto& [file, level] : fields) {
      EXPECT_EQ(file.substr(file.size() - 5), "0.dat") << "the first play-through's files";
      if (index == levels) highest = std::max(highest, level);
    }
    runs.push_back(PlayLevel(h, index));
    const bool last = index == levels;
    EXPECT_EQ(Pref("Index_Level"), last ? 1 : index + 1);
    EXPECT_EQ(Pref("FinishAll"), last ? 1 : -1000) << "raised at the last level's exit only";
    EXPECT_EQ(Pref("MaxLvlGrass"), last ? highest : -1000);
    ExpectSaved(h, runs.back());
  }
  EXPECT_TRUE(h.log().Contains("car mode for 10 s"));

  // Back in the first level, second play-through: new files, uncut and stronger grass;
  // the first play-through's files stay.
  ASSERT_EQ(SceneList::ActiveIndex(), 1);
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) {
    const std::string file = g->SavePath();
    EXPECT_EQ(file.substr(file.size() - 5), "1.dat") << file;
    std::string first = file.substr(0, file.size() - 5) + "0.dat";
    ASSERT_TRUE(runs[0].fields.count(first)) << first;
    EXPECT_EQ(g->levelGrass, runs[0].fields[first] + highest);
    EXPECT_EQ(g->number2, 0) << file;
    EXPECT_EQ(g->number, g->GetAllPoint());
    EXPECT_TRUE(std::filesystem::exists(first));
  }
  EXPECT_EQ(UIManager::instance->countMoney, runs.back().balanceAtExit);

  // The reporter of the start-up scene followed the whole run: each level's start and
  // finish in order, the finished-level counter rising, then the second play-through's start.
  std::vector<std::string> seen;
  std::ifstream mobile(h.dataDir() / "analytics" / "mobile_analytics.jsonl");
  for (std::string line; std::getline(mobile, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || j.value("call", "") != "event") continue;
    const auto& p = j["parameters"];
    seen.push_back(j.value("name", "") + " " + p.value("level_name", "") + " " +
                   std::to_string(p.value("level_count", -1)));
  }
  std::vector<std::string> expected;
  for (int index = 1; index <= levels; ++index) {
    char name[16];
    std::snprintf(name, sizeof name, "level%03d", index);
    expected.push_back(std::string("level_start ") + name + " " + std::to_string(index - 1));
    expected.push_back(std::string("level_finish ") + name + " " + std::to_string(index));
  }
  expected.push_back("level_start level001 " + std::to_string(levels));
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Pref("level_count"), levels);
}

}  // namespace
}  // namespace platform::testing
