/*
 * Checks what a hit test returns between frames as widgets go away: the top image, then the one
 * beneath it once the top one is destroyed, then nothing after the scene is unloaded.
 */
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Image.h"

namespace platform::testing {
namespace {

TEST(UiSystem, HitTestBetweenFramesNeverReachesADestroyedWidget) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  auto& back = MakeAt<ui::Image>(h, canvas.Owner(), "Back", 0, 0, 600, 600);
  auto& popup = MakeAt<ui::Image>(h, canvas.Owner(), "Popup", 100, 100, 200, 200);
  auto* ui = h.world().System<ui::UiSystem>();
  // Inside both images; on screen this is (150, 570).
  Vector2 at = ScreenAt(150, 150);
  h.Step();
  EXPECT_EQ(ui->HitTest(at), &popup);
  h.world().Destroy(popup.Owner());
  h.Step();
  EXPECT_EQ(ui->HitTest(at), &back);
  // A scene load frees everything after the overlay drew it.
  h.world().AtEndOfFrame([&] { h.world().UnloadScene(); });
  h.Step();
  EXPECT_EQ(ui->HitTest(at), nullptr);
}

}  // namespace
}  // namespace platform::testing
