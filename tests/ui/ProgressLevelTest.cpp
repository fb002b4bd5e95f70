// The level progress bar: the bar shows what is done, and the three stars appear at
// 45 %, 71 % and 100 %, one per update, the highest due first.
#include "ui/ProgressLevel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

// The bar and stars as a scene lays them out (each star inside a holder that is punched),
// with the manager that forwards the zone's calls.
constexpr const char* kScene = R"({"objects": [
  {"name": "HUD", "components": [
     {"type": "Canvas"},
     {"type": "UIManager", "fields": {"levelProgress": {"path": "HUD/Progress", "component": "ProgressLevel"}}}],
   "children": [
     {"name": "Progress", "components": [{"type": "ProgressLevel", "fields": {
        "levelProgress": {"path": "HUD/Progress/Bar", "component": "Slider"},
        "star1": {"path": "HUD/Progress/Holder1/Star", "component": "Image"},
        "star2": {"path": "HUD/Progress/Holder2/Star", "component": "Image"},
        "star3": {"path": "HUD/Progress/Holder3/Star", "component": "Image"}}}],
      "children": [
        {"name": "Bar", "components": [{"type": "Rect"}, {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1}}]},
        {"name": "Holder1", "components": [{"type": "Rect"}], "children": [
          {"name": "Star", "components": [{"type": "Rect"}, {"type": "Image", "fields": {"sprite": "star"}}]}]},
        {"name": "Holder2", "components": [{"type": "Rect"}], "children": [
          {"name": "Star", "components": [{"type": "Rect"}, {"type": "Image", "fields": {"sprite": "star"}}]}]},
        {"name": "Holder3", "components": [{"type": "Rect"}], "children": [
          {"name": "Star", "components": [{"type": "Rect"}, {"type": "Image", "fields": {"sprite": "star"}}]}]}
      ]}
   ]}
]})";

// Loads the scene into the harness's world and keeps pointers to the manager and the bar. The
// tests call only the manager, so each check covers its forwarding as well as the component behind
// it. The objects belong to the harness's world, so a Progress must not outlive its harness.
struct Progress {
  explicit Progress(GameHarness& harness) : h(harness) {
    auto file = dir.path() / "progress.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // loader reads a complete file.
    std::ofstream(file) << kScene;
    auto status = h.world().System<SceneLoader>()->LoadFileNow(file.string());
    EXPECT_TRUE(status) << status.Error();
    h.Step();
    ui = h.world().FindByPath("HUD")->Get<UIManager>();
    bar = h.world().FindByPath("HUD/Progress/Bar")->Get<ui::Slider>();
  }
  // "123": which stars are shown, "-" for a hidden one.
  std::string Stars() const {
    // Each star is read by its own active flag, in the order 1, 2, 3; with just the third one
    // shown the result is "--3".
    std::string s;
    for (char n : {'1', '2', '3'})
      s += h.world().FindByPath(std::string("HUD/Progress/Holder") + n + "/Star")->ActiveSelf() ? n : '-';
    return s;
  }
  GameHarness& h;
  TempDir dir;
  UIManager* ui = nullptr;
  ui::Slider* bar = nullptr;
};

TEST(ProgressLevel, StarsAppearAtTheirThresholdsOnePerUpdate) {
  // The left field goes into the update; bar is the value expected from it, the maximum minus what
  // is left. With 100 in all, 56 left gives 44.
  struct Step {
    int left;
    float bar;
    const char* stars;
  };
  struct Case {
    const char* what;
    int max;
    std::vector<Step> steps;
  };
  // The rows sit on both sides of each threshold: with 100 in all, 44 shows nothing and 45 the
  // first star, 70 is still short of the second and 99 of the third. With 1000, exactly 450 and
  // 710 must already count.
  const Case cases[] = {
      {"one by one", 100, {{56, 44, "---"}, {55, 45, "1--"}, {30, 70, "1--"}, {29, 71, "12-"}, {1, 99, "12-"},
                           {0, 100, "123"}, {0, 100, "123"}}},
      {"a jump shows the highest first, the rest on later calls", 100,
       {{0, 100, "--3"}, {0, 100, "-23"}, {0, 100, "123"}, {0, 100, "123"}}},
      {"more left than the whole: the bar stays empty", 100, {{150, 0, "---"}, {100, 0, "---"}}},
      {"an empty level: every threshold is 0", 0, {{0, 0, "--3"}, {0, 0, "-23"}, {0, 0, "123"}}},
      {"thresholds in single precision", 1000, {{551, 449, "---"}, {550, 450, "1--"}, {291, 709, "1--"},
                                                {290, 710, "12-"}}},
  };
  for (const Case& c : cases) {
    // Stars stay shown once they have appeared, so every case needs its own world.
    GameHarness h;
    Progress p(h);
    p.ui->SetUpLevelProgress(c.max);
    // Set-up alone must leave the stars hidden, the range at the full count and the bar at 0,
    // before any update.
    EXPECT_EQ(p.Stars(), "---") << c.what;
    EXPECT_FLOAT_EQ(p.bar->MaxValue(), static_cast<float>(c.max)) << c.what;
    EXPECT_FLOAT_EQ(p.bar->Value(), 0) << c.what;
    for (const Step& s : c.steps) {
      p.ui->UpdateLevelProgress(s.left);
      EXPECT_FLOAT_EQ(p.bar->Value(), s.bar) << c.what << ", " << s.left << " left";
      EXPECT_EQ(p.Stars(), s.stars) << c.what << ", " << s.left << " left";
    }
  }
}

TEST(ProgressLevel, SetupHidesTheStarsAndStartsOver) {
  GameHarness h;
  Progress p(h);
  p.ui->SetUpLevelProgress(10);
  // Everything is done at once, but an update shows one star, so three calls are needed to get all
  // of them.
  for (int i = 0; i < 3; ++i) p.ui->UpdateLevelProgress(0);
  ASSERT_EQ(p.Stars(), "123");
  p.ui->SetUpLevelProgress(20);
  EXPECT_EQ(p.Stars(), "---");
  EXPECT_FLOAT_EQ(p.bar->Value(), 0);
  // 20 - 11 = 9 is exactly 45 % of 20. It also shows that the new maximum counts: against the old
  // 10 the result would be below 0 and show no star.
  p.ui->UpdateLevelProgress(11);
  EXPECT_EQ(p.Stars(), "1--") << "9 of 20 done";
}

TEST(ProgressLevel, AStarsHolderIsPunchedAndSpringsBack) {
  GameHarness h;
  Progress p(h);
  SceneObject& holder = *h.world().FindByPath("HUD/Progress/Holder1");
  p.ui->SetUpLevelProgress(100);
  // 50 of 100 done is past 45 % and short of 71 %, so star 1 is the one that appears.
  p.ui->UpdateLevelProgress(50);
  // Five frames of 1/60 s land in the middle of the punch; the 0.6 s further down outlast it, and
  // the scale must then be back at exactly 1.
  h.Step(5);
  EXPECT_GT(holder.LocalScale().x, 1.0f);
  h.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(holder.LocalScale().x, 1.0f);
}

}  // namespace
}  // namespace platform::testing
