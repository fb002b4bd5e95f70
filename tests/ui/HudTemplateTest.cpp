// The level's heads-up display template: wired to its manager, laid out so that no two of
// its parts overlap at desktop and phone sizes (and after the window changes size), and
// the upgrade prices it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collection/CollectionRoom.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/scene/ConfigAssets.h"
#include "platform/scene/Spawn.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "gamesupport/GameHarness.h"
#include "ui/ProgressLevel.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

// Spawns the hud template into its own harness world and checks it from outside: the boxes of its
// parts at several window sizes, the manager's references, the effect of button clicks, the texts
// of the upgrade lines and the price configuration. HudScene runs one frame after spawning, so the
// tests meet a manager that has started. Find and Box address parts by path, and ExpectApart
// combines Box with Inside and Overlap to judge a group of parts. The layout test applies it at
// each level of nesting, from the whole screen down to the contents of one button.
struct HudScene {
  HudScene() {
    auto tpl = Template::Load("hud");
    EXPECT_TRUE(tpl) << tpl.Error();
    root = &Spawn(*tpl.Value(), h.world());
    h.Step();
    ui = root->Get<UIManager>();
  }
  SceneObject& Find(const std::string& path) {
    SceneObject* o = h.world().FindByPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  // The layout test calls this right after Screen::SetSize with no frame in between, so it relies
  // on UiLayout::Of giving the box for the current window size.
  ui::ScreenBox Box(const std::string& path) { return ui::UiLayout::Of(Find(path)).box; }

  GameHarness h;
  SceneObject* root = nullptr;
  UIManager* ui = nullptr;
};

// The comparisons are strict, so parts that merely touch are apart: a box from x 0 to 100 and one
// that starts at 100 give 100 < 100, which is false.
bool Overlap(const ui::ScreenBox& a, const ui::ScreenBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// The slack of 0.01 px absorbs rounding in scaled layouts: a right edge at 1280.004 still counts
// as inside a screen 1280 wide.
bool Inside(const ui::ScreenBox& inner, const ui::ScreenBox& outer) {
  const float e = 0.01f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
         inner.y + inner.height <= outer.y + outer.height + e;
}
// Gives the position and then the size, with the six decimals of std::to_string, as in "(0.000000,
// 0.000000 1280.000000x720.000000)".
std::string Show(const ui::ScreenBox& b) {
  return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
         std::to_string(b.height) + ")";
}

// No two of `paths` overlap, and each lies inside `within`.
void ExpectApart(HudScene& s, const std::vector<std::string>& paths, const ui::ScreenBox& within,
                 const std::string& where) {
  for (size_t i = 0; i < paths.size(); ++i) {
    ui::ScreenBox a = s.Box(paths[i]);
    EXPECT_TRUE(Inside(a, within)) << where << ": " << paths[i] << " " << Show(a) << " leaves " << Show(within);
    // Starting at i + 1 compares each pair once and no part with itself; six paths make 15
    // comparisons.
    for (size_t j = i + 1; j < paths.size(); ++j) {
      ui::ScreenBox b = s.Box(paths[j]);
      EXPECT_FALSE(Overlap(a, b)) << where << ": " << paths[i] << " " << Show(a) << " overlaps " << paths[j] << " "
                                  << Show(b);
    }
  }
}

// The order is that of the manager's upgrade indices. The tests use the same i for a line's path,
// its title, its effect and its buy button, so reordering these names would pair them wrongly.
const char* const kLines[] = {"Trimmer", "Engine", "Blades", "StrBlades", "Speed", "Size"};

TEST(HudTemplate, NothingOverlapsAtDesktopAndPhoneSizesOrAfterAResize) {
  HudScene s;
  const std::string progress = "HUD/Menu/Level Progress";
  // The joystick must stay last: the checks with an open menu or settings panel copy this list up
  // to bar.end() - 1, because those panels may lie over the stick.
  const std::vector<std::string> bar = {"HUD/Menu/Balance", "HUD/Menu/Boost", progress, "HUD/Menu/Settings",
                                        "HUD/Menu/Collection", "HUD/Menu/Joystick"};
  struct Size {
    int w, h;
  };
  // The two named sizes, then resizes of the same window: desktop, 4:3, tall phones both ways.
  for (Size size : {Size{1280, 720}, Size{720, 1280}, Size{1920, 1080}, Size{1024, 768}, Size{1080, 2400},
                    Size{2400, 1080}, Size{1280, 720}}) {
    // The list of sizes ends with the one it began with, so a layout that drifts through the
    // resizes in between would show up in the last pass.
    Screen::SetSize(size.w, size.h);
    std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
    ui::ScreenBox screen{0, 0, static_cast<float>(size.w), static_cast<float>(size.h)};

    // The stick is compared with the other parts only while the upgrade panel is closed.
    s.ui->SetActiveUpgrade(false);
    ExpectApart(s, bar, screen, where);
    // The collection button's "NEW" badge reaches out of the button's box.
    ExpectApart(s, {"HUD/Menu/Settings", "HUD/Menu/Collection/New"}, screen, where + " badge");
    // Here the limit is the progress widget's own box and not the screen, so a star that slips out
    // of its parent fails even if it is still visible.
    ExpectApart(s, {progress + "/Bar", progress + "/Holder1", progress + "/Holder2", progress + "/Holder3"},
                s.Box(progress), where + " stars");

    // The open menu covers the stick, never the top bar, and its parts stay apart.
    s.ui->SetActiveUpgrade(true);
    std::vector<std::string> withMenu(bar.begin(), bar.end() - 1);
    withMenu.push_back("HUD/Upgrade Panel");
    ExpectApart(s, withMenu, screen, where + " with the menu");
    // Collects the title, the close button and, in the loop, the six lines. They are compared with
    // each other after the loop, while the parts inside a line are compared within that line's
    // box.
    std::vector<std::string> menu = {"HUD/Upgrade Panel/Title", "HUD/Upgrade Panel/Close"};
    for (const char* line : kLines) {
      std::string l = std::string("HUD/Upgrade Panel/") + line;
      menu.push_back(l);
      ExpectApart(s, {l + "/Icon", l + "/Name", l + "/Effect", l + "/Level", l + "/Buy"}, s.Box(l), where + " " + line);
      ExpectApart(s, {l + "/Buy/Coin", l + "/Buy/Price"}, s.Box(l + "/Buy"), where + " " + line);
    }
    ExpectApart(s, menu, s.Box("HUD/Upgrade Panel"), where + " menu");
    s.ui->SetActiveUpgrade(false);

    // The settings panel, open over the game, keeps clear of the top bar too.
    SceneObject& settings = s.Find("HUD/Menu/Settings Panel");
    settings.SetActive(true);
    std::vector<std::string> withSettings(bar.begin(), bar.end() - 1);
    withSettings.push_back("HUD/Menu/Settings Panel");
    ExpectApart(s, withSettings, screen, where + " with the settings");
    const std::string p = "HUD/Menu/Settings Panel";
    ExpectApart(s, {p + "/Title", p + "/Close", p + "/Sound", p + "/Grass"}, s.Box(p), where + " settings");
    ExpectApart(s, {p + "/Sound/Name", p + "/Sound/Toggle"}, s.Box(p + "/Sound"), where + " sound");
    ExpectApart(s, {p + "/Grass/Name", p + "/Grass/Low", p + "/Grass/Medium", p + "/Grass/High"}, s.Box(p + "/Grass"),
                where + " grass");
    settings.SetActive(false);
  }
}

TEST(HudTemplate, EveryPartOfTheManagerIsWiredAndTheButtonsReachIt) {
  HudScene s;
  UIManager& m = *s.ui;
  EXPECT_TRUE(m.countMoneyTxt && m.upgradePanel && m.sliderBoost && m.boostText && m.levelProgress &&
              m.upgraderConfig && m.collectionBtn && m.openCollectionSprite && m.canvasMenu && m.fader && m.btnAudio &&
              m.closeCollectionSprite);
  for (const auto* bar : {&m.profressTrimmer, &m.profressEngine, &m.profressCountBlades, &m.profressStrBlades,
                          &m.profressSpeedMove, &m.profressSizeMower})
    EXPECT_TRUE(*bar);
  for (const auto* text : {&m.coastTrimmer, &m.coastEngine, &m.coastBlades, &m.coastStrBlades, &m.coastSpeedMove,
                           &m.coastSizeMower})
    EXPECT_TRUE(*text);
  EXPECT_NE(m.countMoneyTxt->Owner().Parent(), s.root) << "the punch scales the balance's own holder";
  EXPECT_FLOAT_EQ(m.sliderBoost->MaxValue(), 40) << "the full boost meter";
  EXPECT_FALSE(m.upgradePanel->ActiveSelf());
  EXPECT_FALSE(m.boostText->ActiveSelf());
  EXPECT_TRUE(s.Find("HUD/Menu/Joystick").Get<ui::Joystick>()) << "the level's vehicle drives from the HUD's stick";

  m.SetActiveUpgrade(true);
  // The balance has to cover the first step of all six lines, or a click would leave its level at
  // 0.
  m.AddMoney(1000000);
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(s.Find(std::string("HUD/Upgrade Panel/") + kLines[i] + "/Buy").Get<ui::Button>()->Click());
  EXPECT_EQ(std::vector<int>({m.currentLvlTrimmer, m.currentLvlEngine, m.currentLvlCountBlades, m.currentLvlStrBlades,
                              m.currentLvlSpeedMove, m.currentLvlSizeMower}),
            std::vector<int>({1, 1, 1, 1, 1, 1}))
      << "buy button i buys line i";
  EXPECT_FLOAT_EQ(m.profressSpeedMove->Value(), 1);
  EXPECT_TRUE(m.btnAudio->IsPlaying()) << "every button clicks";
  ASSERT_TRUE(s.Find("HUD/Upgrade Panel/Close").Get<ui::Button>()->Click());
  EXPECT_FALSE(m.upgradePanel->ActiveSelf());
  // The same button is clicked twice, and the only difference is whether a room exists: without
  // one the menu must stay, with one it must give way.
  ASSERT_TRUE(s.Find("HUD/Menu/Collection").Get<ui::Button>()->Click());
  EXPECT_TRUE(m.canvasMenu->ActiveSelf()) << "no room in this scene: nothing to open";
  s.h.MakeWith<CollectionRoom>("Room");
  ASSERT_TRUE(s.Find("HUD/Menu/Collection").Get<ui::Button>()->Click());
  EXPECT_FALSE(m.canvasMenu->ActiveSelf()) << "the collection button opens the room";
}

// Each line names itself with its level and says what a step does: the four lines that
// all add power read apart, and a purchase moves the level shown.
TEST(HudTemplate, EachLineShowsItsLevelAndWhatItDoes) {
  HudScene s;
  UIManager& m = *s.ui;
  // The sizes are asserted, not merely expected, because the loop below indexes both lists up to
  // 5.
  ASSERT_EQ(m.lineTitles.size(), 6u);
  ASSERT_EQ(m.lineEffects.size(), 6u);
  // Ten prices per line give the levels 0 to 9, hence nine steps and "0/9" at the start.
  const char* const titles[] = {"Mower  Lv 0/9", "Engine  Lv 0/9", "Blades  Lv 0/9", "Blade power  Lv 0/9",
                                "Speed  Lv 0/9", "Mower size  Lv 0/9"};
  std::vector<std::string> effects;
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_TRUE(m.lineTitles[i] && m.lineEffects[i]) << i;
    EXPECT_EQ(m.lineTitles[i]->Owner().Path(), std::string("HUD/Upgrade Panel/") + kLines[i] + "/Name");
    EXPECT_EQ(m.lineEffects[i]->Owner().Path(), std::string("HUD/Upgrade Panel/") + kLines[i] + "/Effect");
    EXPECT_EQ(m.lineTitles[i]->text, titles[i]);
    EXPECT_FALSE(m.lineEffects[i]->text.empty()) << titles[i];
    // Each text is compared with those of the lines before it, which in the end makes all six
    // differ from one another.
    for (const std::string& e : effects) EXPECT_NE(m.lineEffects[i]->text, e) << titles[i];
    effects.push_back(m.lineEffects[i]->text);
  }
  m.SetActiveUpgrade(true);
  m.AddMoney(1000000);
  // Nine presses reach the top. The other three must neither raise the level past 9 nor change
  // what the line shows.
  for (int press = 0; press < 12; ++press) m.OnBtnUpgrade(3);
  EXPECT_EQ(m.lineTitles[3]->text, "Blade power  Lv 9/9") << "the top level, pressed on";
  EXPECT_EQ(m.coastStrBlades->text, "MAX");
  m.OnBtnUpgrade(4);
  EXPECT_EQ(m.lineTitles[4]->text, "Speed  Lv 1/9");
  m.currentLvlTrimmer = 40;  // a saved level beyond the list reads the top
  // An index outside the lines buys nothing but still refreshes the menu, which is how the level
  // written above gets into the title.
  m.OnBtnUpgrade(-1);
  EXPECT_EQ(m.lineTitles[0]->text, "Mower  Lv 9/9");
}

// World labels (the station's "UPGRADE" sign, price texts) are drawn under the screen UI:
// the open menu's panel is opaque, so none of them reads through it.
TEST(HudTemplate, TheOpenMenuHidesTheWorldBehindIt) {
  HudScene s;
  auto* panel = s.Find("HUD/Upgrade Panel").Get<ui::Image>();
  ASSERT_TRUE(panel);
  // An alpha below 1 would let the labels drawn underneath show through the panel.
  EXPECT_FLOAT_EQ(panel->color.a, 1);
}

TEST(HudTemplate, PricesRiseToAFreeTopStepAndEachStrengthLevelHasAColour) {
  auto loaded = ConfigAssets::Load<UpgradeConfig>("UpgradeConfig", "upgrade");
  ASSERT_TRUE(loaded) << loaded.Error();
  const UpgradeConfig& c = *loaded.Value();
  for (const auto* list : {&c.coastTrimmer, &c.coasEngine, &c.coastCountBlades, &c.coastStrBlades, &c.coastSpeed,
                           &c.coastBigMower}) {
    // Entry i is the price of leaving level i, so levels 0 to 9 need ten entries, and the last has
    // no further step to sell.
    ASSERT_EQ(list->size(), 10u);
    EXPECT_EQ(list->back(), 0) << "the top level reads MAX";
    EXPECT_GE(list->front(), 1);
    // The condition i + 1 < size() leaves out the closing 0, which would break the rising order;
    // with ten entries, i runs from 1 to 8.
    for (size_t i = 1; i + 1 < list->size(); ++i) EXPECT_GT((*list)[i], (*list)[i - 1]) << "step " << i;
  }
  // The blade strength level, 0 to 9, is used as an index into this list, so it needs as many
  // colours as there are prices.
  EXPECT_EQ(c.strColor.size(), 10u);
}

}  // namespace
}  // namespace platform::testing
