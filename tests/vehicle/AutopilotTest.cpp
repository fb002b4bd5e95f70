/*
 * Plays the mowing scene with the autopilot engaged and folds its end state into one hash, which
 * must match a second run with the same seed, differ for another seed and equal a value kept in a
 * data file. The kept value fits just one seed and duration, so a change to either, to the frame
 * length or to what is hashed calls for a new one. The remaining tests need no scene: they feed
 * tables of numbers to the autopilot's static helpers for choosing an upgrade, rounding progress
 * down to a step and writing counts.
 */
#include "vehicle/Autopilot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>

#include "grass/GrassDrawer.h"
#include "platform/core/Random.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "gamesupport/GameHarness.h"
#include "gamesupport/StateHash.h"
#include "ui/UIManager.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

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
  // Levels are listed as trimmer, engine, blade count, blade strength, speed and mower size, and
  // line is an index into that same order, or -1 when nothing is left to buy.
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
  auto& ui = h.MakeWith<UIManager>("UI");
  ui.SetEnabled(false);
  ui.upgraderConfig.value = std::make_shared<UpgradeConfig>();
  UpgradeConfig& c = *ui.upgraderConfig.value;
  // The current level indexes the price list, and the closing 0 marks the top. With speed at level
  // 1 its price is 100, so the blades at 50 become the cheapest.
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
    // Starting at -1 shows that the call writes the price even when it finds no line, where 0 is
    // expected.
    int price = -1;
    EXPECT_EQ(Autopilot::CheapestLine(ui, &price), k.line) << k.name;
    EXPECT_EQ(price, k.price) << k.name;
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
