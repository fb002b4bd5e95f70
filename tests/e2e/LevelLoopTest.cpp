// The whole loop of levels as a seeded headless autopilot run plays it over the game's own
// build: the start-up scene opens the first level; in each level the key drops and is
// taken, the walls are broken and paid, a vegetable boost runs, the gate opens and the
// exit is taken; after the last level play returns to the first with a new play-through.
// At each change of scene the preferences, the save files and the grass file names are
// what the exit and the unload leave; a collectible found in a level is saved with the
// collection and gone from that level in the next round; the run's end state is pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/LoopRun.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Preferences.h"
#include "save/SaveDataCollection.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"
#include "save/SaveFile.h"
#include "save/SaveSlot.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/WallScript.h"

namespace platform::testing {
namespace {

// Game seconds a level may take under the autopilot (it takes about two minutes).
constexpr float kLevelSeconds = 400;
// Game seconds into a level after which a collectible is laid in the autopilot's path
// when it has found none there by itself.
constexpr float kCollectibleBy = 20;

struct PinnedState {
  uint64_t hash = 0;
  int levels = 0;
};

PinnedState ReadPinned() {
  std::ifstream in(std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/e2e/level-loop-end-state.txt");
  PinnedState p;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    fields >> std::hex >> p.hash >> std::dec >> p.levels;
    break;
  }
  return p;
}

// The level's fields by save file, with their levels.
std::map<std::string, int> Fields(World& world) {
  std::map<std::string, int> out;
  for (GrassDrawer* g : world.FindAll<GrassDrawer>()) out[g->SavePath()] = g->levelGrass;
  return out;
}

struct LevelRun {
  std::map<std::string, int> fields;  // save file -> level, as the level started
  std::vector<int> collectibles;      // ids lying in the level as it started
  std::vector<int> found;             // ids found in the level, in the order found
  int balanceAtExit = 0;
  float secondsAtExit = 0;            // the level's clock at the end of the exit's frame
  std::map<std::string, int> cutAtExit;  // save file -> cut points as the level was left
};

// Each field's file is named from its parent's and its own names and the play-through.
void ExpectFileNames(GameHarness& h, int playThrough) {
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) {
    const SceneObject& o = g->Owner();
    ASSERT_TRUE(o.Parent()) << o.Name();
    EXPECT_EQ(g->SavePath(),
              (h.dataDir() / (o.Parent()->Name() + o.Name() + std::to_string(playThrough) + ".dat")).string());
  }
}

// Plays the loaded level until its exit is taken, checking the level's events on the way.
LevelRun PlayLevel(GameHarness& h, int index) {
  LevelRun run;
  run.fields = Fields(h.world());
  run.collectibles = ReadProgress(h.world()).collection.inLevel;
  const size_t newBefore = NewItems().size();
  const int exitsBefore = h.log().Count("Set scene index - ");
  const int keysBefore = h.log().Count(": key taken");
  const int gatesBefore = h.log().Count(": Gate open");
  const int boostsBefore = h.log().Count(" boost for 10 s");
  const int wallsBefore = h.log().Count(" pieces paid; balance");
  std::set<const SceneObject*> walls;
  for (WallScript* piece : h.world().FindAll<WallScript>()) walls.insert(piece->Owner().Parent());
  EXPECT_GE(walls.size(), 2u);
  int frame = 0;
  const int layAt = static_cast<int>(kCollectibleBy / h.frameTime());
  bool left = RunUntil(h, kLevelSeconds, [&] {
    if (++frame == layAt && NewItems().size() == newBefore) {
      EXPECT_GE(PutACollectibleInThePath(h.world()), 0);
    }
    return h.log().Count("Set scene index - ") > exitsBefore;
  });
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
  run.secondsAtExit = UIManager::instance ? UIManager::instance->timeLevelSeconds : -1;
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) run.cutAtExit[g->SavePath()] = g->number2;
  const std::vector<int> newItems = NewItems();
  run.found.assign(newItems.begin() + static_cast<std::ptrdiff_t>(std::min(newBefore, newItems.size())), newItems.end());
  EXPECT_FALSE(run.found.empty()) << "a collectible was found in the level";
  for (int id : run.found)
    EXPECT_TRUE(std::find(run.collectibles.begin(), run.collectibles.end(), id) != run.collectibles.end()) << id;
  // The next scene, after the fade.
  EXPECT_TRUE(RunUntil(h, 3, [&] { return SceneList::ActiveIndex() != index; }));
  h.Step(2);
  return run;
}

// What the unload of a level leaves on disk: every field's file, the vehicle's record
// without the key, the interface's balance, which the next level started from, and the
// collection with everything found so far, unclaimed.
void ExpectSaved(GameHarness& h, const LevelRun& run, const std::vector<int>& foundSoFar) {
  for (const auto& [file, cut] : run.cutAtExit)
    EXPECT_EQ(std::filesystem::exists(file), cut > 0) << file << ": a field is written once it has cut points";
  SaveDataPlayer player;
  ASSERT_EQ(SaveSlot::kPlayer.Load(player), SaveFileStatus::Loaded);
  EXPECT_FALSE(player.findKey);
  SaveDataUI ui;
  ASSERT_EQ(SaveFile::Load(h.dataDir() / "dataUI.dat", ui), SaveFileStatus::Loaded);
  EXPECT_EQ(ui.totalMoney, run.balanceAtExit);
  SaveDataCollection collection;
  ASSERT_EQ(SaveSlot::kCollection.Load(collection), SaveFileStatus::Loaded);
  std::vector<int> added(collection.addedListItems.begin(), collection.addedListItems.end());
  std::vector<int> sorted = foundSoFar;
  std::sort(added.begin(), added.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(added, sorted) << "every item found so far is recorded as found";
  EXPECT_EQ(std::vector<int>(collection.newListItems.begin(), collection.newListItems.end()), foundSoFar)
      << "and waits for its reward, in the order found";
  EXPECT_TRUE(collection.takedMoneyListItems.empty());
}

TEST(LevelLoop, TheAutopilotPlaysEveryLevelAndComesBackToTheFirstWithFreshStrongerGrass) {
  GameHarness h(kLoopFrame, 5);
  AutopilotFlag flag;
  const int levels = SceneList::Count() - 1;
  ASSERT_GE(levels, 2);

  ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(0));
  h.Step();
  EXPECT_TRUE(h.log().Contains("Load scene index - 1"));
  EXPECT_TRUE(h.log().Contains("Load max level grass - 0"));
  ASSERT_TRUE(RunUntil(h, 5, [] { return SceneList::ActiveIndex() == 1; }));
  h.Step(2);

  std::vector<LevelRun> runs;
  std::vector<int> foundSoFar;
  int highest = 0;
  for (int index = 1; index <= levels; ++index) {
    SCOPED_TRACE("level " + std::to_string(index));
    ASSERT_EQ(SceneList::ActiveIndex(), index);
    EXPECT_TRUE(h.log().Contains("autopilot") && h.log().Contains("level " + std::to_string(index) + " loaded"));
    ExpectFileNames(h, 0);
    for (const auto& [file, level] : Fields(h.world()))
      if (index == levels) highest = std::max(highest, level);
    runs.push_back(PlayLevel(h, index));
    foundSoFar.insert(foundSoFar.end(), runs.back().found.begin(), runs.back().found.end());
    const bool last = index == levels;
    // The preferences as the exit wrote them, read back as the next scene starts.
    EXPECT_EQ(Pref("Index_Level"), last ? 1 : index + 1);
    EXPECT_EQ(Pref("FinishAll"), last ? 1 : -1000) << "raised at the last level's exit only";
    EXPECT_EQ(Pref("MaxLvlGrass"), last ? highest : -1000);
    EXPECT_EQ(Pref("level_count"), index);
    ExpectSaved(h, runs.back(), foundSoFar);
  }
  EXPECT_TRUE(h.log().Contains("car mode for 10 s"));

  // The economy gives choices: every station visit of the round buys one to three
  // upgrades (the balance never clears the shop at once), and the first is bought
  // within half a minute of the first level's start.
  int visits = 0;
  float firstBuy = -1;
  const std::string closed = "upgrade menu closed after buying ";
  for (const LogLine& line : h.log().Lines()) {
    const size_t at = line.text.find(closed);
    if (at == std::string::npos) continue;
    ++visits;
    const int bought = std::atoi(line.text.c_str() + at + closed.size());
    EXPECT_TRUE(bought >= 1 && bought <= 3) << line.text;
    if (firstBuy < 0) firstBuy = std::strtof(line.text.c_str() + line.text.find("autopilot ") + 10, nullptr);
  }
  EXPECT_GE(visits, levels) << "a visit or more a level";
  EXPECT_TRUE(firstBuy > 0 && firstBuy <= 30) << "the first upgrade came " << firstBuy << " s in";

  // Back in the first level, second play-through: new files, uncut and stronger grass;
  // the level's files of the first play-through are removed.
  ASSERT_EQ(SceneList::ActiveIndex(), 1);
  ExpectFileNames(h, 1);
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) {
    const std::string file = g->SavePath();
    EXPECT_EQ(file.substr(file.size() - 5), "1.dat") << file;
    std::string first = file.substr(0, file.size() - 5) + "0.dat";
    ASSERT_TRUE(runs[0].fields.count(first)) << first;
    EXPECT_EQ(g->levelGrass, runs[0].fields[first] + highest);
    EXPECT_EQ(g->number2, 0) << file;
    EXPECT_EQ(g->number, g->GetAllPoint());
    EXPECT_FALSE(std::filesystem::exists(first)) << "the first round's file is never read again: gone";
  }
  EXPECT_EQ(UIManager::instance->countMoney, runs.back().balanceAtExit);
  // What was found in the first round is gone from the first level; the rest lies there still.
  const Progress again = ReadProgress(h.world());
  std::vector<int> left;
  for (int id : runs[0].collectibles)
    if (std::find(foundSoFar.begin(), foundSoFar.end(), id) == foundSoFar.end()) left.push_back(id);
  EXPECT_EQ(again.collection.inLevel, left);
  std::vector<int> found = again.collection.found;
  std::vector<int> sorted = foundSoFar;
  std::sort(found.begin(), found.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(found, sorted) << "the room shows every item found in the first round";

  // The reporter of the start-up scene followed the whole run on all three services: each
  // level's start and finish in order, the finished-level counter rising, then the second
  // play-through's start. The mobile service's parameter map is reused, so each start after
  // a finish also carries that finish's whole seconds.
  auto calls = [&](const char* file, const char* call) {
    std::vector<nlohmann::json> out;
    std::ifstream in(h.dataDir() / "analytics" / file);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("call", "") == call) out.push_back(std::move(j));
    }
    return out;
  };
  std::vector<std::string> progressions, appEvents, mobileEvents;
  for (const auto& j : calls("game_analytics.jsonl", "progression"))
    progressions.push_back(j.value("status", "") + " " + j.value("progression", ""));
  for (const auto& j : calls("app_events.jsonl", "app_event"))
    appEvents.push_back(j.value("name", "") + " " + std::to_string(j.value("value_to_sum", -1.0)));
  std::vector<int> finishTimes;
  int lastTime = -1;
  for (const auto& j : calls("mobile_analytics.jsonl", "event")) {
    const auto& p = j["parameters"];
    const std::string name = j.value("name", "");
    mobileEvents.push_back(name + " " + std::to_string(p.value("level_number", -1)) + " " +
                           p.value("level_name", "") + " " + std::to_string(p.value("level_count", -1)));
    if (name == "level_finish") {
      lastTime = p.value("time", -1);
      finishTimes.push_back(lastTime);
    } else {
      EXPECT_EQ(p.value("time", -1), lastTime) << mobileEvents.back();
    }
  }
  std::vector<std::string> expectedProgressions, expectedAppEvents, expectedMobile;
  auto started = [&](int index, int finishedBefore) {
    char name[16];
    std::snprintf(name, sizeof name, "level%03d", index);
    expectedProgressions.push_back(std::string("Start ") + name);
    expectedAppEvents.push_back("level_started " + std::to_string(static_cast<double>(index)));
    expectedMobile.push_back("level_start " + std::to_string(index) + " " + name + " " + std::to_string(finishedBefore));
  };
  for (int index = 1; index <= levels; ++index) {
    char name[16];
    std::snprintf(name, sizeof name, "level%03d", index);
    started(index, index - 1);
    expectedProgressions.push_back(std::string("Complete ") + name);
    expectedAppEvents.push_back("level_complete " + std::to_string(static_cast<double>(index)));
    expectedMobile.push_back("level_finish " + std::to_string(index) + " " + name + " " + std::to_string(index));
  }
  started(1, levels);
  EXPECT_EQ(progressions, expectedProgressions);
  EXPECT_EQ(appEvents, expectedAppEvents);
  EXPECT_EQ(mobileEvents, expectedMobile);
  // Each level's time in whole seconds: the finish reports the clock of the exit's frame,
  // read here once that frame is over, so up to one frame later.
  ASSERT_EQ(finishTimes.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const float s = runs[i].secondsAtExit;
    EXPECT_TRUE(finishTimes[i] == std::nearbyint(s) || finishTimes[i] == std::nearbyint(s - h.frameTime()))
        << "level " << i + 1 << ": reported " << finishTimes[i] << " s after " << s << " s";
  }
  EXPECT_EQ(Pref("level_count"), levels);

  // The run's end state against the pinned one. A change meant to alter the simulation,
  // the levels or a save format re-pins tests/data/e2e/level-loop-end-state.txt in the same
  // commit, with the reason in its message: put in the hash this test prints.
  const uint64_t hash = EndStateHash(h);
  std::printf("level loop end-state hash (seed 5, %d levels): %016llx\n", levels,
              static_cast<unsigned long long>(hash));
  const PinnedState pinned = ReadPinned();
  ASSERT_GT(pinned.levels, 0) << "tests/data/e2e/level-loop-end-state.txt is missing or unreadable";
  EXPECT_EQ(levels, pinned.levels) << "pinned for another list of levels: re-pin";
  EXPECT_EQ(hash, pinned.hash) << std::hex << "end state " << hash << " differs from the pinned " << pinned.hash;

  // Closed and started again in the second play-through: the counter read back from the
  // preference store still names the second round's files, and the grass stays stronger.
  std::map<std::string, int> strength;
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) strength[g->SavePath()] = g->levelGrass;
  ASSERT_TRUE(RunUntil(h, 60, [&] {
    const auto fields = h.world().FindAll<GrassDrawer>();
    return std::any_of(fields.begin(), fields.end(), [](GrassDrawer* g) { return g->number2 > 0; });
  })) << "grass cut in the second round";
  const Progress mown = ReadProgress(h.world());
  h.Restart();
  ASSERT_EQ(StartGame(h), 1);
  ExpectFileNames(h, 1);
  for (GrassDrawer* g : h.world().FindAll<GrassDrawer>()) EXPECT_EQ(g->levelGrass, strength[g->SavePath()]);
  const Progress back = ReadProgress(h.world());
  for (const auto& [file, lists] : mown.fields) {
    ASSERT_TRUE(back.fields.count(file)) << file;
    EXPECT_EQ(back.fields.at(file).number2, lists.number2) << file;
    EXPECT_TRUE(back.fields.at(file).positions2 == lists.positions2) << file;
  }
}

}  // namespace
}  // namespace platform::testing
