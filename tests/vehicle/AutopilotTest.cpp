#include "vehicle/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "grass/GrassDrawer.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "gamesupport/GameHarness.h"
#include "gamesupport/StateHash.h"
#include "ui/UIManager.h"
#include "world/Conteiner.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

// A menu that is never started, with a price table of the test's own (the shared tuning
// asset is read-only).
struct Menu {
  UIManager& ui;
  UpgradeConfig& prices;
};
Menu MakeMenu(GameHarness& h) {
  auto& ui = h.MakeWith<UIManager>("UI");
  ui.SetEnabled(false);
  auto prices = std::make_shared<UpgradeConfig>();
  ui.upgraderConfig.value = prices;
  return {ui, *prices};
}

// Every autopilot of the run engages, as with the command-line flag (made after the
// harness, whose Runtime holds the flag).
struct AutopilotFlagForTest {
  AutopilotFlagForTest() { Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlagForTest() { Application::SetGameFlags({}); }
};

// The observable end state: every field's cut list in order, the bag's stack and the
// vehicle's place.
uint64_t RunAutopilot(uint64_t seed, float seconds, int* cutOut) {
  // The frame length is part of the result: the simulation advances in steps of 1/60 s, so another
  // step length is a different run.
  GameHarness h(1.0f / 60.0f, seed);
  SceneList::LoadFile(AssetDir::File("scenes/mowing.json").string());
  h.Step();
  h.world().FindFirst<Autopilot>()->Engage();
  h.StepSeconds(seconds);
  StateHash hash;
  int cut = 0;
  for (GrassDrawer* field : h.world().FindAll<GrassDrawer>()) {
    auto lists = field->Lists();
    cut += lists.number2;
    // Points are added one after another, so the hash depends on the order of the fields and of
    // the cuts, not just on which points were cut.
    for (const auto& p : lists.positions2) hash.Add(p);
  }
  auto* bag = h.world().FindFirst<TakerLoot>();
  // Just the number of collected objects goes in, so a change in what the bag holds shows up here
  // only if the count changes.
  hash.Add(bag->listObjects.size());
  hash.Add(h.world().FindWithTag("Player")->Position());
  *cutOut = cut;
  return hash.h;
}

// A cut count of -1 means that no baseline was read; the repeatability test relies on it to tell a
// missing file from a wrong one.
struct Baseline {
  uint64_t hash = 0;
  int cut = -1;
};

Baseline PinnedBaseline() {
  std::ifstream in(std::string(MOWFIELD_SOURCE_DIR) + "/tests/data/autopilot-end-state.txt");
  std::string line;
  Baseline b;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    // The first line that is neither empty nor a # comment holds the hash in hex, then the count
    // in decimal. If the hash can't be parsed the stream fails and cut keeps its -1.
    fields >> std::hex >> b.hash >> std::dec >> b.cut;
    break;
  }
  return b;
}

TEST(Autopilot, MowsAndASeededRunIsExactlyRepeatable) {
  int cutA = 0, cutB = 0, cutC = 0;
  uint64_t a = RunAutopilot(11, 6, &cutA);
  uint64_t b = RunAutopilot(11, 6, &cutB);
  uint64_t c = RunAutopilot(12, 6, &cutC);
  EXPECT_GT(cutA, 1000) << "six seconds of driving mow a good part of a field";
  EXPECT_EQ(a, b) << "same seed, same frames: same end state";
  EXPECT_EQ(cutA, cutB);
  EXPECT_NE(a, c) << "the seed reaches the simulation";
  const Baseline pinned = PinnedBaseline();
  // Stops here when there is no baseline, so the default hash of 0 isn't compared.
  ASSERT_GE(pinned.cut, 0) << "tests/data/autopilot-end-state.txt is missing or unreadable";
  EXPECT_EQ(a, pinned.hash) << std::hex << "end state " << a << " differs from the pinned " << pinned.hash
                            << ": if the simulation was meant to change, update tests/data/autopilot-end-state.txt";
  EXPECT_EQ(cutA, pinned.cut);
  std::printf("autopilot end-state hash (seed 11, 6 s): %016llx, %d points cut\n",
              static_cast<unsigned long long>(a), cutA);
}

// The line the autopilot goes to the station for and presses: the lowest price still for
// sale. A line at its last index ("MAX", whose press takes 0 and raises nothing) is never
// chosen, or the autopilot would press it forever.
TEST(Autopilot, TheCheapestLineIsTheLowestPriceStillForSale) {
  struct Case {
    const char* name;
    std::array<int, 6> levels;
    int line;
    int price;
  };
  const Case cases[] = {
      {"fresh menu: speed is cheapest", {0, 0, 0, 0, 0, 0}, 4, 40},
      {"speed bought once: blades", {0, 0, 0, 0, 1, 0}, 2, 50},
      {"a tie goes to the first line", {0, 0, 1, 0, 1, 0}, 0, 60},
      {"lines at the top are skipped", {2, 2, 2, 2, 2, 1}, 5, 300},
      {"everything at the top", {2, 2, 2, 2, 2, 2}, -1, 0},
  };
  GameHarness h;
  auto [ui, c] = MakeMenu(h);
  c.coastTrimmer = {60, 100, 0};
  c.coasEngine = {80, 200, 0};
  c.coastCountBlades = {50, 100, 0};
  c.coastStrBlades = {100, 250, 0};
  c.coastSpeed = {40, 100, 0};
  c.coastBigMower = {120, 300, 0};
  for (const Case& k : cases) {
    ui.currentLvlTrimmer = k.levels[0];
    ui.currentLvlEngine = k.levels[1];
    ui.currentLvlCountBlades = k.levels[2];
    ui.currentLvlStrBlades = k.levels[3];
    ui.currentLvlSpeedMove = k.levels[4];
    ui.currentLvlSizeMower = k.levels[5];
    int price = -1;
    EXPECT_EQ(Autopilot::CheapestLine(ui, &price), k.line) << k.name;
    EXPECT_EQ(price, k.price) << k.name;
  }
}

// The autopilot reads the menu by the menu's own rule: the line it goes for is one whose
// press takes the price it expected and raises the level by one. A press at the top, or
// on a saved level outside the list that the press only sets back to the top, takes its
// price and raises nothing: never chosen.
TEST(Autopilot, WhatItGoesToBuyIsWhatThePressBuys) {
  struct Case {
    const char* name;
    std::vector<int> prices;  // of the mower line; the others stand at their top
    int level;
    int price;  // what the autopilot expects to pay; -1: nothing for sale
  };
  const Case cases[] = {
      {"a step for sale", {60, 100, 0}, 1, 100},
      {"the top step", {60, 100, 0}, 2, -1},
      {"a saved level beyond the list", {60, 100, 0}, 7, -1},
      {"a saved level below a one-entry list", {50}, -1, -1},
      {"a saved level below a longer list", {50, 0}, -1, 50},
      {"a free step inside the list reads MAX", {60, 0, 100, 0}, 1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameHarness h;
    auto [ui, c] = MakeMenu(h);
    c.coastTrimmer = k.prices;
    c.coasEngine = c.coastCountBlades = c.coastStrBlades = c.coastSpeed = c.coastBigMower = {0};
    ui.currentLvlTrimmer = k.level;
    ui.countMoney = 1000;
    int price = 0;
    const int line = Autopilot::CheapestLine(ui, &price);
    if (k.price < 0) {
      EXPECT_EQ(line, -1);
      continue;
    }
    ASSERT_EQ(line, 0);
    EXPECT_EQ(price, k.price);
    ui.OnBtnUpgrade(line);
    EXPECT_EQ(ui.countMoney, 1000 - k.price) << "the press took what was expected";
    EXPECT_EQ(ui.LineLevel(line), std::max(k.level, 0) + 1) << "and raised the line";
  }
}

// The cut line of a step is written when the share reaches it, not a point early: a float
// share of a six-figure total rounds across the boundary.
TEST(Autopilot, CutStepsAreReachedAtTheirExactPointCount) {
  // Steps are tens of percent, rounded down. 60 % of 522,144 is 313,286.4, so 313,286 points still
  // give 50 and 313,287 give 60. A total of 0 must yield 0.
  struct Case {
    const char* name;
    long long cut, total;
    int step;
  };
  const Case cases[] = {
      {"nothing cut", 0, 119808, 0},
      {"one point short of 10 %", 11980, 119808, 0},
      {"exactly 10 % of 119,800", 11980, 119800, 10},
      {"one point short of 60 %", 313286, 522144, 50},
      {"60 % reached", 313287, 522144, 60},
      {"all cut", 71400, 71400, 100},
      {"an empty level", 0, 0, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(Autopilot::CutStep(k.cut, k.total), k.step) << k.name;
}

// A small level: ground, one grass field of `size` metres at `field` (`density` points a
// metre, a loot piece every `lootEvery` cut points), solid boxes (centre x, z, size x, z),
// the `extra` objects, the vehicle at `start` facing +z and the HUD with its stick. Written
// to `dir` and loaded.
struct Box {
  float x, z, sx, sz;
};
void LoadSmallLevel(const std::filesystem::path& dir, Vector3 field, float size, int density,
                    const std::vector<Box>& boxes, Vector3 start, int lootEvery = 1000,
                    const std::vector<nlohmann::json>& extra = {}) {
  using nlohmann::json;
  auto component = [](const char* type, json fields) { return json{{"type", type}, {"fields", std::move(fields)}}; };
  json objects = json::array();
  objects.push_back({{"name", "Ground"},
                     {"layer", "Ground"},
                     {"position", {0, -0.02, 0}},
                     {"components", json::array({component("BoxCollider", {{"center", {0, -0.5, 0}}, {"size", {100, 1, 100}}})})}});
  json grass = {{"color_bg", {0.1, 0.5, 0.1, 1}},
                {"densityX", density},
                {"densityZ", density},
                {"levelGrass", 1},
                {"needCoundCreateLoot", lootEvery},
                {"filter2", {{"path", "Zone/Grass/Cut"}, {"component", "MeshHolder"}}},
                {"loot", "loot"}};
  json cut = {{"name", "Cut"},
              {"layer", "Grass"},
              {"components", json::array({component("MeshHolder", json::object()),
                                          component("MeshDrawer", {{"shader", "GrassCut"}})})}};
  json patch = {{"name", "Grass"},
                {"layer", "Grass"},
                {"position", {field.x, 0, field.z}},
                {"components",
                 json::array({component("MeshHolder", {{"primitive", "plane"}, {"size", {size, 0, size}}}),
                              component("MeshDrawer", {{"shader", "Grass"}}),
                              component("BoxCollider", {{"isTrigger", true}, {"center", {0, 0.25, 0}},
                                                        {"size", {size, 0.5, size}}}),
                              component("GrassDrawer", grass)})},
                {"children", json::array({cut})}};
  objects.push_back({{"name", "Zone"}, {"children", json::array({patch})}});
  int i = 0;
  for (const Box& b : boxes)
    objects.push_back({{"name", "Fence" + std::to_string(i++)},
                       {"position", {b.x, 0.7, b.z}},
                       {"components", json::array({component("BoxCollider", {{"size", {b.sx, 1.4, b.sz}}})})}});
  for (const json& o : extra) objects.push_back(o);
  objects.push_back({{"template", "vehicle"}, {"name", "Vehicle"}, {"tag", "Player"}, {"position", {start.x, 0, start.z}}});
  objects.push_back({{"template", "hud"}, {"name", "HUD"}});
  const std::filesystem::path file = dir / "small_level.json";
  std::ofstream(file) << json{{"objects", objects}}.dump();
  SceneList::LoadFile(file.string());
}

// The way ahead is felt across the vehicle's width: a box on the straight line is passed
// by the smallest turn, on the side taken first; the goal's own collider and anything
// beyond the goal are not in the way.
TEST(Autopilot, TheHeadingTurnsAsLittleAsClearsTheWay) {
  GameHarness h;
  SceneObject& post = h.Make("Post");
  post.SetPosition({0, 0.7f, 3});
  post.Add<BoxCollider>().size = {0.4f, 1.4f, 0.4f};
  SceneObject& far = h.Make("Far");
  far.SetPosition({6, 0.7f, 20});
  far.Add<BoxCollider>().size = {4, 1.4f, 0.4f};
  h.Step();
  const uint32_t all = 0xffffffffu;
  int side = 0;
  // Open way: straight on.
  Vector3 d = Autopilot::ClearHeading({5, 0, 0}, {5, 0, 10}, nullptr, all, &side);
  EXPECT_NEAR(d.x, 0, 1e-4f);
  EXPECT_NEAR(d.z, 1, 1e-4f);
  EXPECT_EQ(side, 0);
  // The post on the line: turned aside, just enough that the vehicle's side clears it.
  d = Autopilot::ClearHeading({0, 0, 0}, {0, 0, 10}, nullptr, all, &side);
  EXPECT_NE(side, 0);
  EXPECT_GT(std::abs(d.x), 0.2f) << "turned";
  EXPECT_GT(d.z, 0.7f) << "by no more than the post needs";
  // Still blocked a frame later: the same side again, not a flip to the other one.
  const int first = side;
  Autopilot::ClearHeading({0, 0, 0.1f}, {0, 0, 10}, nullptr, all, &side);
  EXPECT_EQ(side, first);
  // Driving into the post itself (a container's bin, a wall): straight at it.
  side = 0;
  d = Autopilot::ClearHeading({0, 0, 0}, {0, 0, 3}, &post, all, &side);
  EXPECT_NEAR(d.x, 0, 1e-4f);
  EXPECT_EQ(side, 0);
  // A goal short of the far box: what stands beyond it does not count.
  d = Autopilot::ClearHeading({6, 0, 16}, {6, 0, 18}, nullptr, all, &side);
  EXPECT_NEAR(d.x, 0, 1e-4f);
  // Layers outside the mask do not block.
  post.SetLayer(5);
  d = Autopilot::ClearHeading({0, 0, 0}, {0, 0, 10}, nullptr, all & ~(1u << 5), &side);
  EXPECT_NEAR(d.x, 0, 1e-4f);
}

// A fence stands square across the way to the only grass: the vehicle drives round it
// (pushed straight at it, the body stopped dead there) and mows.
TEST(Autopilot, AFenceOnTheWayIsDrivenRound) {
  GameHarness h(1.0f / 30.0f, 3);
  AutopilotFlagForTest flag;
  LoadSmallLevel(h.dataDir(), {0, 0, 10}, 4, 4, {{0, 5, 7, 0.3f}}, {0, 0, 0});
  h.Step();
  auto* field = h.world().FindFirst<GrassDrawer>();
  ASSERT_TRUE(field);
  h.StepSeconds(12);
  EXPECT_GT(field->number2, field->GetAllPoint() / 2) << "most of the field mown";
  EXPECT_FALSE(h.log().Contains("no progress")) << "and no goal given up on the way";
}

// The field is fenced in on every side: the vehicle cannot reach the grass it goes for.
// After stuckSeconds without coming nearer or cutting, the autopilot says where it stands
// and what it was after, and goes for another spot; without the watchdog it pushed on
// in silence for good.
TEST(Autopilot, TheWatchdogGivesUpAGoalWalledOff) {
  GameHarness h(1.0f / 30.0f, 3);
  AutopilotFlagForTest flag;
  LoadSmallLevel(h.dataDir(), {0, 0, 10}, 4, 4,
                 {{0, 6, 8.3f, 0.3f}, {0, 14, 8.3f, 0.3f}, {-4, 10, 0.3f, 8.3f}, {4, 10, 0.3f, 8.3f}}, {0, 0, 0});
  h.Step();
  auto* pilot = h.world().FindFirst<Autopilot>();
  auto* field = h.world().FindFirst<GrassDrawer>();
  ASSERT_TRUE(pilot && field);
  const int uncut = field->number;
  h.StepSeconds(pilot->stuckSeconds - 1);
  EXPECT_FALSE(h.log().Contains("no progress")) << "not before stuckSeconds";
  h.StepSeconds(2);
  ASSERT_TRUE(h.log().Contains("no progress for 20 s at (")) << "the watchdog speaks";
  EXPECT_TRUE(h.log().Contains("while mowing toward (")) << "and names what the vehicle was doing";
  EXPECT_TRUE(h.log().Contains("giving that goal up for a while"));
  EXPECT_EQ(field->number, uncut) << "the fence held";
  // A new spot is chosen: a little later the autopilot heads for somewhere else.
  h.StepSeconds(1);
  EXPECT_EQ(pilot->CurrentTask(), Autopilot::Task::Mow);
  EXPECT_TRUE(pilot->HasTarget());
  // Each further stall is said again: the log never falls silent for long.
  h.StepSeconds(2 * pilot->stuckSeconds + 1);
  EXPECT_GE(h.log().Count("no progress for 20 s"), 3);
  const Vector3 here = h.world().FindWithTag("Player")->Position();
  EXPECT_FALSE(std::abs(here.x) < 4 && here.z > 6 && here.z < 14) << "never inside the fence";
}

// The last tufts of a field lie beside the vehicle, not ahead of its cutter: it backs off
// for a run-up and cuts them, rather than circling over them for good.
TEST(Autopilot, GrassBesideTheVehicleIsCutFromARunUp) {
  GameHarness h(1.0f / 30.0f, 3);
  AutopilotFlagForTest flag;
  LoadSmallLevel(h.dataDir(), {1.2f, 0, -0.6f}, 1, 3, {}, {0, 0, 0});
  h.Step();
  auto* field = h.world().FindFirst<GrassDrawer>();
  ASSERT_TRUE(field);
  ASSERT_GT(field->number, 0);
  h.StepSeconds(15);
  EXPECT_EQ(field->number, 0) << "the tufts beside the start are cut";
}

// How near the vehicle drives to a container comes from the container's trigger box: a
// trigger made smaller or larger than the template's still has the bag sold there, and
// the sale counted whole. (A reach fixed to the template's trigger counted the sale from
// deep inside a large one, after the bag had gone: "sold 0 pieces".)
TEST(Autopilot, AResizedContainerTriggerStillSellsTheWholeBag) {
  struct Case {
    const char* name;
    float size;  // the trigger's edge along x and z (the template's: 6.4)
  };
  const Case cases[] = {{"the template's trigger", 6.4f}, {"a tighter one", 5.6f}, {"a large one", 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameHarness h(1.0f / 30.0f, 3);
    AutopilotFlagForTest flag;
    const nlohmann::json container = {{"template", "container"}, {"name", "Container"}, {"position", {0, 0, -14}}};
    LoadSmallLevel(h.dataDir(), {0, 0, 8}, 4, 4, {}, {0, 0, 0}, 2, {container});
    h.Step();
    auto* pilot = h.world().FindFirst<Autopilot>();
    auto* bin = h.world().FindFirst<Conteiner>();
    ASSERT_TRUE(pilot && bin && UIManager::instance);
    pilot->sellAtPieces = 10;
    BoxCollider* trigger = nullptr;
    for (BoxCollider* box : bin->Owner().GetAll<BoxCollider>())
      if (box->isTrigger) trigger = box;
    ASSERT_TRUE(trigger);
    trigger->size = {k.size, trigger->size.y, k.size};
    float inside = 0, beyond = 0;
    ASSERT_TRUE(Autopilot::ContainerReach(*bin, &inside, &beyond));
    EXPECT_FLOAT_EQ(inside, k.size / 2 - 0.3f);
    EXPECT_GE(beyond, k.size / 2 * std::sqrt(2.0f));
    for (int frame = 0; frame < 40 * 30 && !h.log().Contains("sold "); ++frame) h.Step();
    ASSERT_TRUE(h.log().Contains("sold ")) << "the bag was taken to the container";
    EXPECT_FALSE(h.log().Contains("sold nothing"));
    EXPECT_FALSE(h.log().Contains("sold 0 pieces"));
    EXPECT_FALSE(h.log().Contains("no progress"));
    EXPECT_GT(UIManager::instance->countMoney, 0);
  }
}

// The level's objects are known by one rule: taken once, hidden ones included, and a goal
// only while it shows. A vegetable hidden when the level begins is not gone for; shown
// later, it is cut on the way like any other.
TEST(Autopilot, AnObjectHiddenAtTheStartIsAGoalOnceShown) {
  GameHarness h(1.0f / 30.0f, 3);
  AutopilotFlagForTest flag;
  const nlohmann::json carrot = {
      {"template", "carrot"}, {"name", "Carrot"}, {"active", false}, {"position", {5, 0, 8}}};
  LoadSmallLevel(h.dataDir(), {0, 0, 10}, 8, 4, {}, {0, 0, 0}, 1000, {carrot});
  h.Step();
  SceneObject* vegetable = h.world().FindByPath("Carrot");
  ASSERT_TRUE(vegetable);
  ASSERT_FALSE(vegetable->ActiveInHierarchy());
  h.StepSeconds(1.5f);
  EXPECT_FALSE(h.log().Contains("cutting the carrot")) << "not while hidden";
  vegetable->SetActive(true);
  h.StepSeconds(1);
  EXPECT_TRUE(h.log().Contains("cutting the carrot")) << "shown, it is within reach";
}

// 999 and 1000 sit on either side of the first comma, and the negative case checks that the sign
// stays outside the grouping.
TEST(Autopilot, CountsAreWrittenInGroupsOfThree) {
  EXPECT_EQ(Autopilot::Grouped(0), "0");
  EXPECT_EQ(Autopilot::Grouped(999), "999");
  EXPECT_EQ(Autopilot::Grouped(1000), "1,000");
  EXPECT_EQ(Autopilot::Grouped(522144), "522,144");
  EXPECT_EQ(Autopilot::Grouped(-1234567), "-1,234,567");
}

}  // namespace
}  // namespace platform::testing
