/*
 * Covers the ways a scene gets loaded: at once through the loader, at the end of a frame or in the
 * background through SceneList, and by the game executable run as a child process. The fixture
 * writes three scenes to a temporary asset root, makes them build indices 0 to 2 and loads the
 * first. Their JournalEntry components write handler calls to one shared journal, which is cleared
 * before a stretch whose exact order is compared. Failed and stopped loads are checked as closely
 * as good ones, above all for what they leave of the current scene.
 */
#include "platform/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/core/Layers.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "SampleComponents.h"
#include "TempAssets.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Dereferences the lookup, so the harness world must have a SceneLoader.
SceneLoader& Loader(SceneHarness& h) { return *h.world().System<SceneLoader>(); }

TEST(SceneLoader, SampleSceneLoadsWithItsValuesAndItsBehavioursRun) {
  // A step of 0.1 seconds, on which the counts after StepSeconds depend.
  SceneHarness h(0.1f);
  RegisterSampleComponents();
  ASSERT_TRUE(Loader(h).LoadFileNow(AssetDir::File("scenes/sample.json").string()));

  SceneObject* vehicle = h.world().FindWithTag("Player");
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->Path(), "Vehicle");
  auto* mover = vehicle->Get<SampleMover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 2);
  EXPECT_EQ(mover->direction, (Vector3{1, 0, 0}));
  // The reference must lead to the counter on this scene's own Cutter object.
  EXPECT_EQ(mover->counter.Get(), h.world().FindByPath("Vehicle/Cutter")->Get<SampleCounter>());

  SceneObject* ground = h.world().FindByPath("Ground");
  EXPECT_EQ(ground->Layer(), Layers::kGround);
  EXPECT_EQ(ground->LocalScale(), (Vector3{10, 1, 10}));
  SceneObject* sleeper = h.world().FindByPath("Sleeper");
  EXPECT_FALSE(sleeper->ActiveSelf());
  EXPECT_EQ(sleeper->Get<SampleCounter>()->creates, 0) << "inactive objects get no handlers";

  auto* spawner = h.world().FindByPath("Spawner")->Get<SampleSpawner>();
  ASSERT_TRUE(spawner->loot);
  EXPECT_EQ(spawner->loot->Name(), "SampleLoot");
  ASSERT_TRUE(spawner->tuning);
  EXPECT_FLOAT_EQ(spawner->tuning->every, 0.5f);
  EXPECT_EQ(spawner->tuning->prices, (std::vector<int>{10, 20, 40}));
  // The green channel is the byte 128 scaled to 0..1, about 0.502, hence the tolerance.
  EXPECT_NEAR(spawner->tuning->tint.g, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(spawner->player.Get(), vehicle);

  // One second is ten steps of 0.1, so ten updates; at speed 2 along x the vehicle moves 2 units,
  // and a spawn every 0.5 seconds makes two pieces.
  h.StepSeconds(1.0f);
  EXPECT_NEAR(vehicle->Position().x, 2.0f, 1e-4);
  EXPECT_EQ(mover->counter->updates, 10);
  EXPECT_EQ(spawner->spawned, 2);
  EXPECT_EQ(h.world().FindAll<SampleLootPiece>().size(), 2u);
  // The first activation runs the create handler that was held back while the object was inactive.
  sleeper->SetActive(true);
  EXPECT_EQ(sleeper->Get<SampleCounter>()->creates, 1);
}

// Two small scenes and a broken one under a private asset root.
class SceneChange : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleComponents();
    // The journal is shared between tests, so entries from an earlier one could still be in it.
    SceneJournal().clear();
    assets.Write("scenes/a.json", R"({"objects": [
      {"name": "Keeper", "components": [{"type": "JournalEntry"}]},
      {"name": "Level", "components": [{"type": "JournalEntry"}],
       "children": [{"name": "Part", "components": [{"type": "JournalEntry"}]}]}]})");
    // Hidden is inactive and leaves no journal entries, yet it counts as an object: this is why
    // the loads below speak of 3 objects.
    assets.Write("scenes/b.json", R"({"objects": [
      {"name": "New", "components": [{"type": "JournalEntry"}],
       "children": [{"name": "NewChild", "components": [{"type": "JournalEntry"}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "JournalEntry"}]}]})");
    // Valid JSON with a wrong value type, so the failure comes from compiling the scene and not
    // from reading the file.
    assets.Write("scenes/broken.json", R"({"objects": [
      {"name": "Bad", "components": [{"type": "SampleMover", "fields": {"speed": "fast"}}]}]})");
    // The position in this list is the build index that the tests load by.
    Loader(h).UseBuild({"scenes/a.json", "scenes/b.json", "scenes/broken.json"});
    ASSERT_TRUE(Loader(h).LoadNow(0));
    // Must follow the load, as it marks a live object; Keeper then survives the scene changes.
    h.world().KeepAcrossScenes(*h.world().FindByPath("Keeper"));
    // Lets the Start handlers run now, so that they are cleared with the rest and do not turn up
    // in a test's first step.
    h.Step();
    SceneJournal().clear();
  }

  SceneHarness h{0.02f};
  TempAssets assets;  // after the harness: the asset root is part of its Runtime
};

TEST_F(SceneChange, LoadAtTheEndOfTheFrameDestroysTheSceneButKeptObjectsAndBuildsTheNextInOrder) {
  EXPECT_EQ(SceneList::Count(), 3);
  EXPECT_EQ(SceneList::ActiveIndex(), 0);
  SceneList::Load(1);
  EXPECT_TRUE(SceneJournal().empty()) << "nothing happens before the end of the frame";
  h.Step();
  // Unloading goes from child to parent and building from parent to child, with an object enabled
  // before its child is created. Keeper is absent because it was kept, Hidden because it is
  // inactive.
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"Part:Disable", "Part:Destroy", "Level:Disable", "Level:Destroy",
                                                      "New:Create", "New:Enable", "NewChild:Create", "NewChild:Enable"}));
  EXPECT_EQ(SceneList::ActiveIndex(), 1);
  // Keeper, New and Hidden; the inactive one is a root as well.
  ASSERT_EQ(h.world().Roots().size(), 3u);
  EXPECT_EQ(h.world().Roots()[0]->Name(), "Keeper");
  EXPECT_EQ(h.world().FindByPath("Level"), nullptr);
  SceneJournal().clear();
  h.Step();
  // Start waits for the step after the load, when all the objects exist.
  EXPECT_EQ(SceneJournal(), (std::vector<std::string>{"New:Start", "NewChild:Start"}));
}

TEST_F(SceneChange, BackgroundLoadLeavesTheCallingFrameAloneAndCompletesTwoFramesLater) {
  SceneLoadHandle handle = SceneList::LoadInBackground(1);
  EXPECT_FALSE(handle.IsDone());
  // After the first step the old scene is still whole and no handler has run; the swap belongs to
  // the second.
  h.Step();
  EXPECT_FALSE(handle.IsDone());
  EXPECT_NE(h.world().FindByPath("Level"), nullptr);
  EXPECT_TRUE(SceneJournal().empty());
  h.Step();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_FALSE(handle.Failed());
  EXPECT_EQ(h.world().FindByPath("Level"), nullptr);
  EXPECT_NE(h.world().FindByPath("New/NewChild"), nullptr);
  EXPECT_EQ(SceneList::ActiveIndex(), 1);
}

TEST_F(SceneChange, ALaterLoadReplacesABackgroundLoad) {
  SceneLoadHandle handle = SceneList::LoadInBackground(1);
  h.Step();
  // Asks for another scene while the background load is still pending.
  SceneList::Load(0);
  h.Step();
  EXPECT_TRUE(handle.IsDone());
  // The replaced load ends as done and failed, so code waiting on the handle does not wait for
  // ever.
  EXPECT_TRUE(handle.Failed());
  // More frames than the background load needed, to show that it does not arrive late.
  h.Step(3);
  EXPECT_EQ(SceneList::ActiveIndex(), 0);
  EXPECT_EQ(h.world().FindByPath("New"), nullptr);
}

TEST_F(SceneChange, IndexOutOfRangeIsLoggedWithTheIndexAndChangesNothing) {
  SceneList::Load(7);
  h.Step();
  EXPECT_TRUE(h.log().Contains("cannot load scene index 7: the build has 3 scenes (0..2)"));
  EXPECT_EQ(SceneList::ActiveIndex(), 0);
  // A bad index is refused at the call itself: the handle is done and failed without a step.
  SceneLoadHandle handle = SceneList::LoadInBackground(-1);
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(handle.Failed());
  EXPECT_NE(handle.Error().find("index -1"), std::string::npos);
  EXPECT_TRUE(SceneJournal().empty());
}

TEST_F(SceneChange, BrokenSceneIsLoggedAndThePreviousSceneStays) {
  SceneList::Load(2);
  h.Step();
  EXPECT_TRUE(h.log().Contains("scenes/broken.json: object 'Bad': SampleMover.speed: expected a number"));
  EXPECT_EQ(SceneList::ActiveIndex(), 0);
  EXPECT_NE(h.world().FindByPath("Level/Part"), nullptr);
  // The scene is compiled before the old one is unloaded, so an error in it runs no Disable or
  // Destroy.
  EXPECT_TRUE(SceneJournal().empty()) << "not one object of the current scene was touched";
  SceneLoadHandle handle = SceneList::LoadInBackground(2);
  h.Step(2);
  EXPECT_TRUE(handle.Failed());
  EXPECT_NE(h.world().FindByPath("Level/Part"), nullptr);
}

// A quit during a load stops it between objects: what was built runs its handlers, what
// was not never does, destruction included; asked before the swap, the current scene stays.
TEST_F(SceneChange, AQuitDuringALoadStopsItBetweenObjectsAndWhatWasNotBuiltNeverRuns) {
  using Journal = std::vector<std::string>;
  // Scene a as each case loads it afresh (its Keeper is not the kept one).
  const Journal unloadA = {"Keeper:Disable", "Keeper:Destroy", "Part:Disable", "Part:Destroy", "Level:Disable",
                           "Level:Destroy"};
  struct Case {
    int askedBeforeStop;  // answers of "no" before the first "yes"; -1: never stops
    Journal load;         // after unloadA, unless the swap did not begin
    Journal destroy;
    const char* log;
  };
  // The loader asks once before the swap and then before each object. With 2 refusals the swap
  // begins and New is built, and the third question stops the load after 1 of 3 objects.
  const Case cases[] = {
      {0, {}, {}, "scene load of scenes/b.json not begun: quitting"},
      {1, {}, {}, "scene load of scenes/b.json stopped after 0 of 3 objects: quitting"},
      {2, {"New:Create", "New:Enable"}, {"New:Disable", "New:Destroy"}, "stopped after 1 of 3 objects"},
      {3,
       {"New:Create", "New:Enable", "NewChild:Create", "NewChild:Enable"},
       {"NewChild:Disable", "NewChild:Destroy", "New:Disable", "New:Destroy"},
       "stopped after 2 of 3 objects"},
      {-1,
       {"New:Create", "New:Enable", "NewChild:Create", "NewChild:Enable"},
       {"NewChild:Disable", "NewChild:Destroy", "New:Disable", "New:Destroy"},
       "scene loaded: scenes/b.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.askedBeforeStop);
    // Puts scene a back for each case, whatever the case before it left.
    ASSERT_TRUE(Loader(h).LoadNow(0));
    SceneJournal().clear();
    int asked = 0;
    // The count goes up after the comparison: for 2 the answers are no, no, yes. For -1 the first
    // condition is false, so it goes on to the end.
    Loader(h).SetStopCheck([&] { return c.askedBeforeStop >= 0 && asked++ >= c.askedBeforeStop; });
    EXPECT_TRUE(Loader(h).LoadNow(1)) << "a stopped load is no failure: the quit follows";
    Journal expected = c.askedBeforeStop == 0 ? Journal{} : unloadA;
    expected.insert(expected.end(), c.load.begin(), c.load.end());
    EXPECT_EQ(SceneJournal(), expected);
    EXPECT_TRUE(h.log().Contains(c.log));
    EXPECT_EQ(h.world().FindByPath("Level") != nullptr, c.askedBeforeStop == 0) << "the current scene stays";
    SceneJournal().clear();
    // Unloading shows which objects were really created: those the stop cut off must run neither
    // Disable nor Destroy.
    h.world().UnloadScene();
    EXPECT_EQ(SceneJournal(), c.askedBeforeStop == 0 ? unloadA : c.destroy);
    // The check refers to variables of this pass, so it must go before they do.
    Loader(h).SetStopCheck(nullptr);
  }

  // A background load that meets the quit before its swap ends failed, the scene whole.
  ASSERT_TRUE(Loader(h).LoadNow(0));
  SceneLoadHandle handle = SceneList::LoadInBackground(1);
  // The first step of a background load leaves the scene alone; the check is set after it, so the
  // quit meets the load just before its swap.
  h.Step();
  Loader(h).SetStopCheck([] { return true; });
  h.Step();
  EXPECT_TRUE(handle.IsDone());
  EXPECT_TRUE(handle.Failed());
  EXPECT_NE(h.world().FindByPath("Level/Part"), nullptr);
  Loader(h).SetStopCheck(nullptr);
}

// Runs the game through the shell and returns its output, with stderr merged in so that log lines
// can be searched. The status is the exit code, or -1 if the process could not be started or was
// ended by a signal.
std::string RunGame(const std::string& args, int* status) {
  std::string cmd = std::string(MOWFIELD_BINARY) + " --headless --seconds 0.1 " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  // pclose waits for the child and gives a wait status, which must still be decoded to an exit
  // code.
  int rc = p ? ::pclose(p) : -1;
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

TEST(SceneBoot, ExecutableLoadsABuildIndexOrAFileAndRefusesBrokenOnes) {
  TempDir data;
  // Gives the runs a data directory of their own; the closing space separates it from the option
  // added next.
  std::string dataArg = "--data-dir " + data.path().string() + " ";
  int status = -1;
  // The same option takes a build index or, further down, the path of a scene file.
  std::string out = RunGame(dataArg + "--scene 1", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("scene loaded: scenes/mowing.json"), std::string::npos) << out;

  out = RunGame(dataArg + "--scene 9", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("cannot load scene index 9"), std::string::npos) << out;

  auto broken = data.path() / "broken.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // child process reads it.
  std::ofstream(broken) << R"({"objects": [{"name": "A", "children": [{"name": "B", "layer": "Nowhere"}]}]})";
  out = RunGame(dataArg + "--scene " + broken.string(), &status);
  EXPECT_NE(status, 0);
  // A file given by path is named in the error by that full path.
  EXPECT_NE(out.find(broken.string() + ": object 'A/B': layer: no layer is named \"Nowhere\""), std::string::npos)
      << out;

  // A minimal scene outside the build and the asset tree must run to the end with status 0.
  auto good = data.path() / "good.json";
  std::ofstream(good) << R"({"objects": [{"name": "Only"}]})";
  out = RunGame(dataArg + "--scene " + good.string(), &status);
  EXPECT_EQ(status, 0) << out;
}

}  // namespace
}  // namespace platform::testing
