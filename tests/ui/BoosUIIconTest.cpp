// The boost icon panel: one icon per running kind, sliding in with the first boost and
// out with the last; reached through the manager, and its place in the HUD template.
#include "ui/BoosUIIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

// Both the panel's width and how far left it is parked: x is -180 when hidden and 0 when in.
constexpr float kWidth = 180;

// A panel hidden off the left edge with its three icons, under a manager's canvas.
struct Panel {
  // Builds the whole tree unborn, fills in the references, and only then awakens the root, so
  // start-up code finds the canvas, the manager, the panel and its icons complete. The step
  // afterwards lets the first frame pass before a test acts.
  explicit Panel(GameHarness& harness) : h(harness) {
    Screen::SetSize(1280, 720);
    SceneObject& root = h.world().CreateUnbornObject("HUD");
    root.Add<ui::Canvas>().referenceResolution = {1280, 720};
    manager = &root.Add<UIManager>();
    SceneObject& p = h.world().CreateUnbornObject("Boost Icons", &root);
    rect = &p.Add<ui::Rect>();
    // Anchor and pivot both sit on the left edge, so a panel 180 wide at x = -180 ends exactly at
    // the screen's edge.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {-kWidth, -180};
    rect->sizeDelta = {kWidth, 60};
    icons = &p.Add<BoosUIIcon>();
    const char* names[] = {"Carrot", "Onion", "Radish"};
    // Same order as `names`: the onion icon goes into `unionBoost`.
    Ref<SceneObject>* slots[] = {&icons->carrotBoost, &icons->unionBoost, &icons->radishBoost};
    for (int i = 0; i < 3; ++i) {
      SceneObject& icon = h.world().CreateUnbornObject(names[i], &p);
      icon.Add<ui::Image>();
      // Hidden to begin with, so an icon that shows later was turned on by a boost.
      icon.SetActive(false);
      *slots[i] = &icon;
    }
    h.world().Awaken(root);
    h.Step();
  }
  // Which icons show, carrot-onion-radish, as "CO-" style text.
  std::string Shown() const {
    // Looks at each icon's own flag, so the answer doesn't depend on where the panel is or whether
    // it is still sliding.
    std::string s;
    s += icons->carrotBoost->ActiveSelf() ? 'C' : '-';
    s += icons->unionBoost->ActiveSelf() ? 'O' : '-';
    s += icons->radishBoost->ActiveSelf() ? 'R' : '-';
    return s;
  }

  GameHarness& h;
  UIManager* manager = nullptr;
  ui::Rect* rect = nullptr;
  BoosUIIcon* icons = nullptr;
};

// One call to the manager and what must hold after it. `count` is the number of running boosts,
// which can be higher than the number of icons showing.
struct IconStep {
  bool show;
  BoostType type;
  int count;
  const char* shown;
  bool panelIn;  // where the panel is once a slide has had time to end
};

struct IconSequence {
  const char* name;
  std::vector<IconStep> steps;
};

TEST(BoosUIIcon, ThePanelSlidesInWithTheFirstBoostAndOutWithTheLast) {
  using enum BoostType;
  // The two radishes show why count and icons are checked apart: the count goes 1, 2, 1, 0, while
  // the icon is already gone at the third step. The panel stays in there because the count is
  // still 1, and leaves at 0.
  const IconSequence cases[] = {
      {"one carrot", {{true, CARROT, 1, "C--", true}, {false, CARROT, 0, "---", false}}},
      {"onion then radish, onion ends first",
       {{true, ONION, 1, "-O-", true},
        {true, RADISH, 2, "-OR", true},
        {false, ONION, 1, "--R", true},
        {false, RADISH, 0, "---", false}}},
      {"two radishes: the first to end hides the icon, the panel stays",
       {{true, RADISH, 1, "--R", true},
        {true, RADISH, 2, "--R", true},
        {false, RADISH, 1, "---", true},
        {false, RADISH, 0, "---", false}}},
      {"a new boost after the panel left brings it back",
       {{true, CARROT, 1, "C--", true}, {false, CARROT, 0, "---", false}, {true, ONION, 1, "-O-", true}}},
  };
  for (const auto& seq : cases) {
    SCOPED_TRACE(seq.name);
    // A new harness and panel for each sequence, so no count or position carries over from the one
    // before.
    GameHarness h;
    Panel p(h);
    // The panel has taken its width from the rect by the end of start-up.
    EXPECT_FLOAT_EQ(p.icons->startWidth, kWidth);
    for (size_t i = 0; i < seq.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const IconStep& s = seq.steps[i];
      p.manager->ShowBoostUI(s.show, s.type);
      // Count and icons must be right at once, before any frame runs; only the position needs
      // time, which the 0.6 seconds below give it.
      EXPECT_EQ(p.icons->countActive, s.count);
      EXPECT_EQ(p.Shown(), s.shown);
      h.StepSeconds(0.6f);
      EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, s.panelIn ? 0 : -kWidth);
    }
  }
}

TEST(BoosUIIcon, SlidesTakeHalfASecondAndTheHiddenPanelIsOffScreen) {
  GameHarness h;
  Panel p(h);
  // The right edge, x + width, may not reach past the screen's left edge; 0.01 allows for
  // rounding.
  EXPECT_LE(ui::UiLayout::Of(p.icons->Owner()).box.x + ui::UiLayout::Of(p.icons->Owner()).box.width, 0.01f);
  p.manager->ShowBoostUI(true, BoostType::CARROT);
  h.StepSeconds(0.25f);
  // Halfway through the time the panel must be strictly between its two ends. This catches a jump
  // or a slide that never starts, without fixing the shape of the motion.
  EXPECT_GT(p.rect->anchoredPosition.x, -kWidth);
  EXPECT_LT(p.rect->anchoredPosition.x, 0);
  // 0.25 + 0.3 = 0.55 seconds in all, just past the half second a slide takes.
  h.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(p.rect->anchoredPosition.x, 0);
  EXPECT_GE(ui::UiLayout::Of(p.icons->Owner()).box.x, 0);
  p.manager->ShowBoostUI(false, BoostType::CARROT);
  h.StepSeconds(0.25f);
  EXPECT_LT(p.rect->anchoredPosition.x, 0);
  EXPECT_GT(p.rect->anchoredPosition.x, -kWidth);
}

TEST(BoosUIIcon, TheBoostHudTemplateGivesTheManagerItsPanel) {
  GameHarness h;
  // Uses the real HUD template instead of the hand-built Panel, so the wiring and layout stored
  // there are what is tested.
  auto tpl = Template::Load("hud");
  ASSERT_TRUE(tpl) << tpl.Error();
  SceneObject& hud = Spawn(*tpl.Value(), h.world());
  h.Step();
  UIManager* manager = hud.Get<UIManager>();
  ASSERT_TRUE(manager->boostUIIcon) << "found among the manager's children at start-up";
  BoosUIIcon& icons = *manager->boostUIIcon;
  ASSERT_TRUE(icons.carrotBoost && icons.unionBoost && icons.radishBoost);
  for (const auto* icon : {&icons.carrotBoost, &icons.unionBoost, &icons.radishBoost}) {
    EXPECT_FALSE((*icon)->ActiveSelf());
    // Being below the panel is what makes the icons move with it.
    EXPECT_TRUE((*icon)->IsChildOf(icons.Owner()));
  }
  ui::ScreenBox hidden = ui::UiLayout::Of(icons.Owner()).box;
  EXPECT_LE(hidden.x + hidden.width, 0.01f) << "hidden off the left edge";

  // All three shown, the panel lies on screen below the top bar, clear of its parts.
  for (BoostType t : {BoostType::CARROT, BoostType::ONION, BoostType::RADISH}) manager->ShowBoostUI(true, t);
  // Long enough for the slide to end, so the boxes below are taken at rest.
  h.StepSeconds(0.6f);
  ui::ScreenBox shown = ui::UiLayout::Of(icons.Owner()).box;
  EXPECT_GE(shown.x, 0);
  for (const char* part : {"HUD/Menu/Balance", "HUD/Menu/Boost", "HUD/Menu/Level Progress",
                           "HUD/Menu/Collection"}) {
    ui::ScreenBox b = ui::UiLayout::Of(*h.world().FindByPath(part)).box;
    // Boxes overlap only if their ranges cross on both axes. The comparisons are strict, so parts
    // that merely touch along an edge pass.
    bool overlap = shown.x < b.x + b.width && b.x < shown.x + shown.width && shown.y < b.y + b.height &&
                   b.y < shown.y + shown.height;
    EXPECT_FALSE(overlap) << part;
  }
  std::vector<ui::ScreenBox> boxes;
  for (const auto* icon : {&icons.carrotBoost, &icons.unionBoost, &icons.radishBoost})
    boxes.push_back(ui::UiLayout::Of(**icon).box);
  // Takes each pair once: 0-1, 0-2 and 1-2. Either icon may be the left one, and touching edges
  // are allowed.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_TRUE(boxes[i].x + boxes[i].width <= boxes[j].x || boxes[j].x + boxes[j].width <= boxes[i].x)
          << "icons " << i << " and " << j << " side by side";
}

}  // namespace
}  // namespace platform::testing
