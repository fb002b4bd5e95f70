// A player's progress survives quitting in the middle of a level: the autopilot plays the
// first level from the start-up scene until it has sold, bought upgrades, found
// collectibles, mown several fields and taken the key (closed and started once more while
// the key lay in the grass), and one collectible's reward is
// claimed in the collection room; the game is closed as its window's close button closes
// it, and a new game on the same data directory opens that level again with everything as
// it was: balance, every upgrade line, the vehicle, the key, the
// collection and every field's point lists in their exact order. Closed again in the fade
// after the exit, the game starts in the next level with the bag credited and no key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "collection/CollectionRoom.h"
#include "e2e/LoopRun.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/SceneLoader.h"
#include "ui/UIManager.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

// Game seconds of the first level until its key is taken (about 150 under the autopilot).
constexpr float kUntilKeySeconds = 300;

int CutFields(const Progress& p) {
  return static_cast<int>(std::count_if(p.fields.begin(), p.fields.end(),
                                        [](const auto& f) { return f.second.number2 > 0; }));
}

// Field by field and list by list, so a mismatch names what was lost.
void ExpectSameFields(const Progress& before, const Progress& after) {
  ASSERT_EQ(before.fields.size(), after.fields.size());
  for (const auto& [file, was] : before.fields) {
    SCOPED_TRACE(file);
    auto it = after.fields.find(file);
    ASSERT_NE(it, after.fields.end());
    const GrassPointSet::Lists& now = it->second;
    EXPECT_EQ(now.number, was.number);
    EXPECT_EQ(now.number2, was.number2);
    EXPECT_TRUE(now.positions == was.positions) << "uncut points";
    EXPECT_TRUE(now.positions2 == was.positions2) << "cut points";
    EXPECT_TRUE(now.colors == was.colors && now.colors2 == was.colors2) << "colours";
    EXPECT_TRUE(now.indicies == was.indicies && now.indicies2 == was.indicies2) << "indices";
    EXPECT_TRUE(now.normals == was.normals && now.normals2 == was.normals2) << "normals";
    EXPECT_TRUE(now.length == was.length && now.length2 == was.length2) << "lengths";
  }
}

TEST(QuitAndRestart, MoneyUpgradesVehicleKeyCollectionAndEveryFieldComeBackExactly) {
  GameHarness h(kLoopFrame, 7);
  std::optional<AutopilotFlag> autopilot(std::in_place);
  ASSERT_EQ(StartGame(h), 1);
  const Progress fresh = ReadProgress(h.world());
  ASSERT_FALSE(fresh.collection.inLevel.empty()) << "the first level holds collectibles";

  auto anyFound = [] { return !NewItems().empty(); };
  auto keyLying = [&] {
    for (Items* i : h.world().FindAll<Items>())
      if (i->type == ItemType::KEY && !i->startTake) return true;
    return false;
  };
  ASSERT_TRUE(RunUntil(h, kUntilKeySeconds, keyLying)) << "no key within " << kUntilKeySeconds << " s";

  // Closed while the key lies in the grass: a lying key is not kept, and the next start
  // drops it again at once, as the level's share is cut already.
  autopilot.reset();
  h.Restart();
  ASSERT_EQ(StartGame(h), 1);
  EXPECT_FALSE(ReadProgress(h.world()).vehicle.findKey);
  EXPECT_TRUE(RunUntil(h, 1, keyLying)) << "the key drops again";
  autopilot.emplace();
  ASSERT_TRUE(h.world().FindFirst<Autopilot>());
  h.world().FindFirst<Autopilot>()->Engage();

  if (!anyFound()) {
    ASSERT_GE(PutACollectibleInThePath(h.world()), 0);
    ASSERT_TRUE(RunUntil(h, 5, anyFound)) << "a collectible under the mower is taken";
  }
  ASSERT_TRUE(RunUntil(h, 30, [&] { return h.log().Contains(": key taken"); }));
  ASSERT_EQ(SceneList::ActiveIndex(), 1) << "still in the level";

  // The player opens the room from the heads-up display, claims the reward of the first
  // new item and closes the room again.
  ASSERT_TRUE(UIManager::instance && CollectionRoom::instance);
  const int balance = UIManager::instance->countMoney;
  const int claimed = NewItems().front();
  UIManager::instance->OnShowCollection(true);
  h.Step();
  CollectionRoom::instance->ActivateItem();
  UIManager::instance->OnShowCollection(false);
  h.Step();
  EXPECT_EQ(UIManager::instance->countMoney, balance + 1000);

  const Progress before = ReadProgress(h.world());
  EXPECT_GT(before.money, 0);
  EXPECT_TRUE(h.log().Contains("bought "));
  EXPECT_NE(before.upgrades, UpgradeLevels{}) << "upgrades were bought";
  EXPECT_TRUE(before.vehicle.findKey);
  EXPECT_GE(CutFields(before), 2) << "grass cut on several fields";
  ASSERT_FALSE(before.collection.found.empty());
  EXPECT_EQ(before.collection.claimed, std::vector<int>{claimed});
  std::vector<int> waiting = before.collection.newItems;
  waiting.push_back(claimed);
  std::sort(waiting.begin(), waiting.end());
  std::vector<int> found = before.collection.found;
  std::sort(found.begin(), found.end());
  EXPECT_EQ(waiting, found) << "all found; all but the claimed one still new";

  // The player closes the window and starts the game again, without touching the stick.
  autopilot.reset();
  h.Restart();
  ASSERT_EQ(StartGame(h), 1) << "the game goes on in the level it was closed in";
  const Progress after = ReadProgress(h.world());

  EXPECT_EQ(after.money, before.money);
  EXPECT_EQ(after.upgrades, before.upgrades);
  EXPECT_EQ(after.menu.texts, before.menu.texts) << "balance and prices as shown";
  EXPECT_EQ(after.menu.bars, before.menu.bars) << "the menu's level bars";
  EXPECT_EQ(after.vehicle, before.vehicle) << "level, key, speed and size levels, and the models shown";
  EXPECT_EQ(after.collection.found, before.collection.found);
  EXPECT_EQ(after.collection.claimed, before.collection.claimed);
  EXPECT_EQ(after.collection.newItems, before.collection.newItems);
  // What was found is gone from the level; what was not is still there.
  std::vector<int> left;
  for (int id : fresh.collection.inLevel)
    if (std::find(before.collection.found.begin(), before.collection.found.end(), id) == before.collection.found.end())
      left.push_back(id);
  EXPECT_EQ(after.collection.inLevel, left);
  ExpectSameFields(before, after);

  // Closed again before anything changed: what was loaded and left alone is still there.
  h.Restart();
  ASSERT_EQ(StartGame(h), 1);
  const Progress untouched = ReadProgress(h.world());
  EXPECT_EQ(untouched.money, before.money);
  EXPECT_EQ(untouched.upgrades, before.upgrades);
  EXPECT_EQ(untouched.vehicle, before.vehicle);
  EXPECT_EQ(untouched.collection, after.collection);
  ExpectSameFields(before, untouched);

  // A vehicle that carries its key back into the level gets no second one.
  EXPECT_FALSE(RunUntil(h, 2, keyLying));

  // The key carried over the restart still opens the gate, and the exit can be taken.
  autopilot.emplace();
  ASSERT_TRUE(h.world().FindFirst<Autopilot>());
  h.world().FindFirst<Autopilot>()->Engage();
  const int gates = h.log().Count(": Gate open");
  const int exits = h.log().Count("Set scene index - 2");
  ASSERT_TRUE(RunUntil(h, 120, [&] { return h.log().Count("Set scene index - 2") > exits; }))
      << "the exit taken with the restored key";
  EXPECT_EQ(h.log().Count(": Gate open"), gates + 1);

  // Closed again during the fade after the exit: the bag was credited and the key dropped
  // when the exit was taken, so the next start opens the next level with that balance,
  // those upgrades and no key.
  const Progress atExit = ReadProgress(h.world());
  EXPECT_FALSE(atExit.vehicle.findKey);
  h.StepSeconds(0.5f);
  ASSERT_EQ(SceneList::ActiveIndex(), 1) << "still fading";
  autopilot.reset();
  h.Restart();
  ASSERT_EQ(StartGame(h), 2);
  const Progress next = ReadProgress(h.world());
  EXPECT_EQ(next.money, atExit.money);
  EXPECT_EQ(next.upgrades, atExit.upgrades);
  EXPECT_EQ(next.menu, atExit.menu);
  EXPECT_EQ(next.vehicle.levelCharacter, atExit.vehicle.levelCharacter);
  EXPECT_FALSE(next.vehicle.findKey) << "a key is not carried into the next level, also over a restart";
  EXPECT_EQ(next.collection.found, atExit.collection.found);
  EXPECT_EQ(next.collection.newItems, atExit.collection.newItems);
}

// Every level of the build, large and heightmap-coloured fields too: mown for a while,
// closed, opened again, every field's lists are as they were.
TEST(QuitAndRestart, EveryLevelsFieldsComeBackExactly) {
  GameHarness h(kLoopFrame, 3);
  for (int index = 1; index < SceneList::Count(); ++index) {
    SCOPED_TRACE("level " + std::to_string(index));
    ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(index));
    h.Step();
    Autopilot* pilot = h.world().FindFirst<Autopilot>();
    ASSERT_TRUE(pilot);
    pilot->Engage();
    ASSERT_TRUE(RunUntil(h, 60, [&] {
      const auto fields = h.world().FindAll<GrassDrawer>();
      return std::any_of(fields.begin(), fields.end(), [](GrassDrawer* g) { return g->number2 > 0; });
    })) << "grass cut";
    h.StepSeconds(5);  // cuts on several steps, in the order they came
    const Progress before = ReadProgress(h.world());
    h.Restart();
    ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(index));
    h.Step();
    ExpectSameFields(before, ReadProgress(h.world()));
  }
}

// Every save file of the data directory, by name, with its bytes.
std::map<std::string, std::string> SaveFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".dat") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The names of the files that differ between two snapshots, or that only one holds.
std::vector<std::string> Changed(const std::map<std::string, std::string>& was,
                                 const std::map<std::string, std::string>& now) {
  std::vector<std::string> changed;
  for (const auto& [name, bytes] : was)
    if (auto it = now.find(name); it == now.end() || it->second != bytes) changed.push_back(name);
  for (const auto& [name, bytes] : now)
    if (!was.contains(name)) changed.push_back(name + " (new)");
  return changed;
}

// A quit that stops a level's load part way costs no save: the owners built before the
// stop read their files and write back what they read, and those after it never write.
TEST(QuitAndRestart, AQuitPartWayThroughALevelLoadLeavesEverySaveAsItWas) {
  GameHarness h(kLoopFrame, 7);
  int level = -1;
  {
    AutopilotFlag autopilot;
    level = StartGame(h);
    ASSERT_GE(level, 1);
    RunUntil(h, 40, [] { return false; });
    ASSERT_TRUE(UIManager::instance);
    UIManager::instance->AddMoney(250);  // a balance to lose
  }
  h.Restart();
  const auto saved = SaveFiles(h.dataDir());
  ASSERT_TRUE(saved.contains("dataPlayer.dat") && saved.contains("dataUI.dat") && saved.contains("dataCollection.dat"));
  ASSERT_GT(saved.size(), 3u) << "a field with cut points";

  int objects = 0;
  h.world().System<SceneLoader>()->SetStopCheck([&] { return ++objects < 0; });
  ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(level));
  objects -= 1;  // the check before the swap
  ASSERT_GT(objects, 100);
  h.Restart();
  EXPECT_EQ(Changed(saved, SaveFiles(h.dataDir())), std::vector<std::string>{}) << "a whole load and a quit";

  for (int stopAt = 0; stopAt < objects; stopAt += objects / 12 + 1) {
    SCOPED_TRACE(stopAt);
    int asked = 0;
    h.world().System<SceneLoader>()->SetStopCheck([&] { return asked++ > stopAt; });
    ASSERT_TRUE(h.world().System<SceneLoader>()->LoadNow(level));
    EXPECT_TRUE(h.log().Contains("stopped after " + std::to_string(stopAt) + " of "));
    h.Restart();
    EXPECT_EQ(Changed(saved, SaveFiles(h.dataDir())), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace platform::testing
