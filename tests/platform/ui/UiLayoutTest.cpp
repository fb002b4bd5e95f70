/*
 * Checks how ui::Rect turns anchors, pivot, position and size into a pixel box, and how the UI
 * orders and hit-tests widgets. Rects are described with y up from the bottom, while boxes have
 * their origin at the top left, so the expected numbers include that flip. Boxes and layout are
 * read without stepping a frame, so they have to reflect a change at once; the tween is the part
 * that needs time to pass.
 */
#include "platform/ui/UiLayout.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace platform::testing {
namespace {

void ExpectBox(ui::ScreenBox b, ui::ScreenBox e) {
  EXPECT_NEAR(b.x, e.x, 1e-3);
  EXPECT_NEAR(b.y, e.y, 1e-3);
  EXPECT_NEAR(b.width, e.width, 1e-3);
  EXPECT_NEAR(b.height, e.height, 1e-3);
}

TEST(UiLayout, AnchorsPivotAndPositionPlaceTheRectOnTheScaledScreen) {
  struct Case {
    const char* label;
    int screenW, screenH;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    ui::ScreenBox expected;  // pixels, top left origin
  };
  // The bottom strip, traced: its anchors span 1280, and a size of -40 leaves 1240, centred at x
  // 20. Its bottom is 10 up and it is 60 high, so its top is at 720 - 70 = 650. In the half-width
  // case the scales are 0.5 and 1, and the root of their product is 0.7071.
  const Case cases[] = {
      {"centred", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"top right corner, pivot there", 1280, 720, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 50}, {1160, 20, 100, 50}},
      {"bottom strip stretched", 1280, 720, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 60}, {20, 650, 1240, 60}},
      {"double-size screen doubles everything", 2560, 1440, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 50}, {20, 1320, 200, 100}},
      // A 2:1 screen at half the reference width and full height: scale is the geometric mean.
      {"matching width and height halfway", 640, 720, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}, {0, 0, 70.7107f, 70.7107f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SceneHarness h;
    Screen::SetSize(c.screenW, c.screenH);
    auto& canvas = h.MakeWith<ui::Canvas>("Canvas");
    auto& r = h.Make("Panel", &canvas.Owner()).Add<ui::Rect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.size;
    ExpectBox(r.Box(), c.expected);
  }
}

TEST(UiLayout, ChildrenFollowTheirParentAndScaleAboutThePivot) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  auto& panel = MakeAt(h, canvas.Owner(), "Panel", 100, 100, 400, 200);
  auto& icon = h.Make("Icon", &panel.Owner()).Add<ui::Rect>();
  icon.sizeDelta = {40, 40};  // centred in the panel
  // The panel's centre is at x 300 and 200 up, so the icon's top is 720 - 200 - 20 = 500.
  ExpectBox(icon.Box(), {280, 500, 40, 40});
  EXPECT_FLOAT_EQ(icon.Width(), 40);

  // A punch on the panel's scale grows it about its pivot (bottom left) and its children with it.
  panel.Owner().SetLocalScale({1.5f, 1.5f, 1});
  ExpectBox(panel.Box(), {100, 320, 600, 300});
  // The icon's centre was 200 right and 100 up from the panel's pivot. At 1.5 times that is 300
  // and 150, so it sits at x 400 and 250 up, with a size of 60.
  ExpectBox(icon.Box(), {370, 440, 60, 60});
  EXPECT_FLOAT_EQ(panel.Width(), 400) << "the width is the unscaled one";

  // An object without a Rect passes its parent's rectangle on.
  auto& group = h.Make("Group", &panel.Owner());
  auto& inner = h.Make("Inner", &group).Add<ui::Rect>();
  inner.Stretch();
  ExpectBox(inner.Box(), panel.Box());

  // The anchored x a slide-out tween moves: a panel anchored left, moved by its width.
  auto& slider = MakeAt(h, canvas.Owner(), "Icons", 0, 300, 250, 80);
  // The slide ends at x -250, which puts the right edge at 0, just off the screen.
  ui::UiTweens::AnchoredX(slider, -slider.Width(), 0.5f);
  h.StepSeconds(0.5f);
  EXPECT_LE(slider.Box().x + slider.Box().width, 0) << "slid off-screen";
  // This is the pivot's place in pixels from the top: 300 up from the bottom is 720 - 300 = 420.
  EXPECT_EQ(slider.ScreenPosition(), Vector3(-250, 420, 0));
}

TEST(UiLayout, SiblingOrderIsDrawingOrderAndTheTopmostTakesThePress) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  auto& pageA = MakeAt<ui::Image>(h, canvas.Owner(), "PageA", 0, 0, 600, 600);
  auto& pageB = MakeAt<ui::Image>(h, canvas.Owner(), "PageB", 100, 100, 600, 600);
  auto& label = MakeAt<ui::Text>(h, pageA.Owner(), "Label", 0, 0, 600, 600);
  auto* ui = h.world().System<ui::UiSystem>();
  // Asks for the layout anew on each call, so it shows the order after the latest change.
  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& it : ui->Layout()) n.push_back(it.widget->Owner().Name());
    return n;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"PageA", "Label", "PageB"}));
  // Inside both pages: PageA covers 0 to 600 and PageB 100 to 700 on both axes.
  Vector2 overlap = ScreenAt(300, 300);
  EXPECT_EQ(ui->HitTest(overlap), &pageB);
  // The page takes its label along, so both move behind PageB in the list and are drawn over it.
  pageA.Owner().SetAsLastSibling();  // a tab brings its page to the front
  EXPECT_EQ(names(), (std::vector<std::string>{"PageB", "PageA", "Label"}));
  EXPECT_EQ(ui->HitTest(overlap), &pageA) << "labels let presses through to their page";
  pageA.SetAlpha(0);
  label.SetText("still drawn");
  EXPECT_EQ(ui->HitTest(overlap), &pageB) << "a transparent image lets presses through (faders)";

  auto& front = h.MakeWith<ui::Canvas>("Popup");
  front.sortOrder = 1;
  MakeAt<ui::Image>(h, front.Owner(), "Dim", 0, 0, 1280, 720);
  // The popup was made later and holds order 1, so just the 2 set here can bring the first canvas,
  // and its last widget, to the end.
  canvas.sortOrder = 2;
  EXPECT_EQ(names().back(), "Label") << "the canvas with the higher sort order draws last";
}

}  // namespace
}  // namespace platform::testing
