// The first-start hint over the stick: shown until the player drives once, then faded
// out, and never shown at a later start.
#include "ui/DriveHint.h"

#include <gtest/gtest.h>

#include "gamesupport/GameHarness.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/scene/Spawn.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

// Spawns the hud template, moves its joystick through Hold and Release, and reads back the hint's
// active flag, its caption's alpha and the stored key. Hud looks objects up by path on each call
// and keeps only a reference to the world, so a new one is built after a restart. The second test
// asks the UI system what lies under the centre of each part of the hint.
struct Hud {
  explicit Hud(GameHarness& h) : world(h.world()) {
    auto tpl = Template::Load("hud");
    EXPECT_TRUE(tpl) << tpl.Error();
    Spawn(*tpl.Value(), world);
    h.Step();
  }
  SceneObject* hint() { return world.FindByPath("HUD/Menu/Hint"); }
  ui::Joystick& stick() { return *world.FindByPath("HUD/Menu/Joystick")->Get<ui::Joystick>(); }
  World& world;
};

TEST(DriveHint, ShowsOnTheFirstStartUntilThePlayerDrivesThenFadesAndStaysGone) {
  GameHarness h;
  {
    Hud hud(h);
    ASSERT_TRUE(hud.hint());
    EXPECT_TRUE(hud.hint()->ActiveInHierarchy());
    auto* caption = h.world().FindByPath("HUD/Menu/Hint/Caption")->Get<ui::Text>();
    EXPECT_EQ(caption->text, "Drag to drive");
    const float shown = caption->color.a;
    // A nudge inside the stick's dead feel is not driving.
    hud.stick().Hold({0.1f, 0});
    h.StepSeconds(1);
    EXPECT_TRUE(hud.hint()->ActiveSelf());
    EXPECT_FALSE(Preferences::HasKey(DriveHint::kDrivenKey));
    hud.stick().Hold({0, 1});
    h.Step();
    EXPECT_EQ(Preferences::GetInt(DriveHint::kDrivenKey, 0), 1) << "remembered the moment the player drives";
    // The two waits bracket the fade: at 0.3 s the caption is partly transparent, and by 0.8 s in
    // all the hint has switched itself off.
    h.StepSeconds(0.3f);
    EXPECT_TRUE(hud.hint()->ActiveSelf());
    EXPECT_LT(caption->color.a, shown) << "fading";
    EXPECT_GT(caption->color.a, 0.0f);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(hud.hint()->ActiveSelf()) << "gone once faded";
    hud.stick().Release();
  }
  // The first Hud has left its scope by now, so nothing found in the earlier run is used after the
  // restart. The stored key is what carries over.
  h.Restart();
  Hud again(h);
  EXPECT_FALSE(again.hint()->ActiveSelf()) << "a player who has driven never sees it again";
}

TEST(DriveHint, TheHintTakesNoPressesSoTheStickUnderItWorks) {
  for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    GameHarness h;
    // Set before the HUD is spawned, so that each orientation is laid out from its own start.
    Screen::SetSize(w, hgt);
    Hud hud(h);
    h.StepSeconds(2.5f);  // the fader is out
    auto* ui = ui::UiSystem::Of(h.world());
    for (const char* part : {"HUD/Menu/Hint/Finger", "HUD/Menu/Hint/Caption"}) {
      ui::ScreenBox b = ui::UiLayout::Of(*h.world().FindByPath(part)).box;
      EXPECT_EQ(ui->HitTest({b.x + b.width / 2, b.y + b.height / 2}), &hud.stick()) << part << " at " << w << "x" << hgt;
    }
  }
}

}  // namespace
}  // namespace platform::testing
