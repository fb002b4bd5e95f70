/*
 * Checks where ui::Text labels appear, which of them are drawn, and how their outline is coloured.
 * World labels are placed by projecting a point through a camera, while canvas labels go through
 * the UI layout. Drawing happens in a step, so the draw counts and the counts of vertices by
 * colour describe the latest frame and need a new step after each change.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "UiTestScene.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiProjection.h"
#include "platform/ui/UiSystem.h"
#include "support/OverlayColours.h"

namespace platform::testing {
namespace {

struct CameraScene {
  SceneHarness h;
  // The initialiser uses h, so h must be declared before it. The camera stands at z -10 and looks
  // along +z, which puts the point (0, 5, 0) straight ahead at depth 10.
  Camera& camera = [this]() -> Camera& {
    Screen::SetSize(1280, 720);
    auto& o = h.Make("Main Camera");
    auto& c = o.Add<Camera>();
    c.isMain = true;
    c.fieldOfView = 60;
    o.SetPosition({0, 5, -10});
    return c;
  }();
};

TEST(Text, AWorldLabelSitsOnItsObjectAndShrinksWithDistance) {
  CameraScene s;
  Vector3 ahead{0, 5, 0};
  auto near = ui::UiProjection::WorldToScreen(ahead);
  ASSERT_TRUE(near);
  EXPECT_NEAR(near->position.x, 640, 0.01);
  EXPECT_NEAR(near->position.y, 360, 0.01);
  EXPECT_NEAR(near->depth, 10, 1e-3);
  // 60° vertical field of view: 720 px span 2·tan(30°)·10 units at depth 10.
  EXPECT_NEAR(near->pixelsPerUnit, 720 / (2 * std::tan(0.5235988f) * 10), 0.05);
  // Twice as far away, at depth 20, so a unit covers half the pixels: about 31.2 instead of 62.4.
  auto far = ui::UiProjection::WorldToScreen({0, 5, 10});
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->pixelsPerUnit, near->pixelsPerUnit / 2, 0.05);

  // Seen from the side, the label is still upright on the screen: it faces the camera.
  s.camera.Owner().SetPosition({-10, 5, 0});
  // Turned by 90 degrees about y, the camera looks along +x from x -10, so the same point is again
  // 10 units ahead.
  s.camera.Owner().SetEulerAngles({0, 90, 0});
  auto side = ui::UiProjection::WorldToScreen(ahead);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->position.x, 640, 0.01);
  EXPECT_NEAR(side->pixelsPerUnit, near->pixelsPerUnit, 0.05);

  // A point behind the camera gives no result, which callers have to test for before using the
  // position.
  EXPECT_FALSE(ui::UiProjection::WorldToScreen({-20, 5, 0})) << "behind the camera";
}

TEST(Text, WorldLabelsNeedNoCanvasAndAreDrawnOverTheScene) {
  CameraScene s;
  auto& label = s.h.MakeWith<ui::Text>("+3");
  label.world = true;
  label.SetText("+3");
  auto& hud = MakeCanvas(s.h);
  auto& money = s.h.Make("Money", &hud.Owner()).Add<ui::Text>();
  money.SetText("1.50K");
  s.h.Step();
  auto* ui = s.h.world().System<ui::UiSystem>();
  // One world label and one canvas text are drawn, yet the layout holds the canvas text alone.
  EXPECT_EQ(ui->LastDrawnCount(), 2);
  ASSERT_EQ(ui->Layout().size(), 1u) << "world labels are not screen widgets";
  EXPECT_EQ(ui->Layout()[0].widget, &money);

  // Another camera has the screen: the world's labels are not drawn over its picture,
  // but a label seen through that camera is.
  auto& roomObject = s.h.Make("Room Camera");
  roomObject.SetPosition({0, -400, -10});
  auto& room = roomObject.Add<Camera>();
  // Off at first, so that the main camera keeps the screen for the next frame.
  room.SetEnabled(false);
  auto& shelf = s.h.MakeWith<ui::Text>("Gnome");
  shelf.world = true;
  shelf.SetText("Gnome");
  shelf.camera = &room;
  shelf.Owner().SetPosition({0, -400, 0});
  s.h.Step();
  EXPECT_EQ(ui->LastDrawnCount(), 2) << "the room's label waits for its camera";
  s.camera.SetEnabled(false);
  room.SetEnabled(true);
  s.h.Step();
  // The count is 2 as before, but of other labels: "+3" has dropped out and "Gnome" has come in.
  EXPECT_EQ(ui->LastDrawnCount(), 2) << "the money and the room's label";
  // With the main camera off, a projection that names no camera finds none; passing the room's
  // camera works.
  EXPECT_FALSE(ui::UiProjection::WorldToScreen({0, 5, 0}));
  auto through = ui::UiProjection::WorldToScreen({0, -400, 0}, &room);
  ASSERT_TRUE(through);
  EXPECT_NEAR(through->position.x, 640, 0.01);
}



TEST(Text, AnOutlineRimsTheLettersInAColourThatContrastsThem) {
  struct Case {
    Color letters;
    Color rim;
  };
  // A price takes the colour of the grass it came from: dark purple letters get a white
  // rim, pale green ones a black one.
  for (const Case& c : {Case{{0.35f, 0.12f, 0.45f, 1}, {1, 1, 1, 0.9f}}, Case{{0.7f, 0.95f, 0.5f, 1}, {0, 0, 0, 0.9f}},
                        Case{{0, 0, 0, 1}, {1, 1, 1, 0.9f}}, Case{{1, 1, 1, 1}, {0, 0, 0, 0.9f}}})
    EXPECT_EQ(ui::Text::ContrastRim(c.letters, 0.9f), c.rim);

  CameraScene s;
  auto& hud = MakeCanvas(s.h);
  auto& label = s.h.Make("Label", &hud.Owner()).Add<ui::Text>();
  label.SetText("+24");
  label.shadow = false;
  label.color = {0.35f, 0.12f, 0.45f, 1};
  s.h.Step();
  // The number of vertices for one drawing of the letters, against which the rim is measured
  // below.
  const int letters = VerticesOfColour(label.color);
  ASSERT_GT(letters, 0);
  EXPECT_EQ(VerticesOfColour({1, 1, 1, 0.5f}), 0) << "no rim unless asked";

  label.outline = 0.1f;
  label.outlineContrast = true;
  label.outlineColor = {0, 0, 0, 0.5f};
  s.h.Step();
  // The contrast picks white in place of the black set above but keeps its alpha of 0.5. Eight
  // times the letters' vertices means at least eight shifted copies.
  EXPECT_GE(VerticesOfColour({1, 1, 1, 0.5f}), 8 * letters) << "the letters again all round, in white";
  EXPECT_EQ(VerticesOfColour(label.color), letters) << "and the letters themselves once";

  label.outlineContrast = false;
  s.h.Step();
  EXPECT_GE(VerticesOfColour({0, 0, 0, 0.5f}), 8 * letters) << "the rim's own colour when not contrasting";
}

}  // namespace
}  // namespace platform::testing
