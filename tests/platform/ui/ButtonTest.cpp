/*
 * Drives a button by direct Click calls, mouse, touch and keyboard, and records which listeners
 * ran. Simulated input is written to the global Input state and takes effect when the world is
 * stepped, so a press and its release need separate steps. The later tests cover keyboard focus,
 * actions bound in the scene, and the tint handed down to child widgets.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/ClickActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

// One canvas with a 200 by 80 button whose lower left corner is at (100, 100). The members build
// on each other in declaration order: the canvas needs the harness and the button needs the
// canvas, so they must not be reordered.
struct ButtonScene {
  SceneHarness h;
  ui::Canvas& canvas = MakeCanvas(h);
  ui::Button& button = MakeAt<ui::Button>(h, canvas.Owner(), "Buy", 100, 100, 200, 80);
  std::vector<std::string> calls;

  // Input is shared by the whole process. Clearing it on entry and on exit keeps a held key or
  // pointer from reaching the next test.
  ButtonScene() { Input::Reset(); }
  ~ButtonScene() { Input::Reset(); }
  void Press(Vector2 at) {
    Input::SetPointer(at, true);
    h.Step();
  }
  void Release(Vector2 at) {
    Input::SetPointer(at, false);
    h.Step();
  }
};

TEST(Button, ListenersRunInOrderAndOnlyWhileInteractable) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("first"); });
  // Adds a listener while the list is being run. The click in progress must not reach it, but the
  // next successful click does, and that click adds one more which again waits.
  s.button.AddListener([&] {
    s.calls.push_back("second");
    s.button.AddListener([&] { s.calls.push_back("added during a click"); });
  });
  EXPECT_TRUE(s.button.Click());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"first", "second"})) << "a listener added meanwhile waits";
  s.calls.clear();
  s.button.SetInteractable(false);
  EXPECT_FALSE(s.button.Click());
  EXPECT_TRUE(s.calls.empty());
  s.button.SetInteractable(true);
  s.button.Owner().SetActive(false);
  EXPECT_FALSE(s.button.Click());
  s.button.Owner().SetActive(true);
  EXPECT_TRUE(s.button.Click());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"first", "second", "added during a click"}));
}

TEST(Button, APressAndReleaseOverItClicksWhereverThePointerWentBetween) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("click"); });
  // The button spans x 100 to 300 and y 100 to 180, measured from the lower left, so the first
  // point is inside and the second far outside.
  Vector2 on = ScreenAt(150, 140), off = ScreenAt(600, 600);
  s.Press(on);
  EXPECT_TRUE(s.button.IsPressed());
  EXPECT_TRUE(s.calls.empty()) << "the click comes on release";
  s.Press(off);
  EXPECT_FALSE(s.button.IsPressed()) << "dragged off: shown released";
  s.Release(off);
  EXPECT_TRUE(s.calls.empty()) << "released elsewhere: no click";
  // Moving onto the button with the pointer already down does not count, since a click belongs to
  // the widget on which the press began.
  s.Press(off);
  s.Release(on);
  EXPECT_TRUE(s.calls.empty()) << "a press that began elsewhere is not a click";
  s.Press(on);
  s.Release(on);
  EXPECT_EQ(s.calls.size(), 1u);

  s.button.SetInteractable(false);
  s.Press(on);
  s.Release(on);
  EXPECT_EQ(s.calls.size(), 1u) << "greyed out: the pointer does nothing";
  EXPECT_EQ(s.button.CurrentTint(), s.button.disabledColor);
}

TEST(Button, ATouchTapClicksOnceEvenWhenItsEndLingers) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("tap"); });
  // The two flags say that the finger has just come down and that it has just lifted. The number
  // identifies the finger from one frame to the next.
  Input::SetTouches({{7, ScreenAt(150, 140), true, false}});
  s.h.Step();
  Input::SetTouches({{7, ScreenAt(160, 140), false, true}});
  // The ended touch stays in Input for three frames, and still must produce a single click.
  s.h.Step(3);  // nobody clears the ended finger headless
  EXPECT_EQ(s.calls.size(), 1u);
  Input::SetTouches({{8, ScreenAt(150, 140), true, true}});  // down and up within a frame
  s.h.Step(2);
  EXPECT_EQ(s.calls.size(), 2u);
}

TEST(Button, TabMovesKeyboardFocusAndReturnClicks) {
  ButtonScene s;
  auto& other = MakeAt<ui::Button>(s.h, s.canvas.Owner(), "Close", 400, 100, 100, 80);
  auto& greyed = MakeAt<ui::Button>(s.h, s.canvas.Owner(), "Ad", 600, 100, 100, 80);
  greyed.SetInteractable(false);
  s.button.AddListener([&] { s.calls.push_back("buy"); });
  other.AddListener([&] { s.calls.push_back("close"); });
  // Holds the key for one frame and lets it go for another, so that the next tap of the same key
  // counts as a new press.
  auto tap = [&](const char* key) {
    Input::SetKey(key, true);
    s.h.Step();
    Input::SetKey(key, false);
    s.h.Step();
  };
  tap("return");
  EXPECT_TRUE(s.calls.empty()) << "no focus yet";
  tap("tab");
  EXPECT_TRUE(s.button.HasFocus());
  tap("tab");
  EXPECT_TRUE(other.HasFocus()) << "in drawing order";
  tap("return");
  // Focus is on Close. The next button in order, Ad, is greyed out, so focus goes round to Buy.
  tap("tab");
  EXPECT_TRUE(s.button.HasFocus()) << "skips the greyed-out button and wraps round";
  tap("space");
  EXPECT_EQ(s.calls, (std::vector<std::string>{"close", "buy"}));
  Input::SetKey("return", true);
  s.h.Step(5);
  EXPECT_EQ(s.calls.size(), 3u) << "a held key clicks once";
}

TEST(Button, HidingTheFocusedButtonTakesItsFocusAway) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("buy"); });
  auto tap = [&](const char* key) {
    Input::SetKey(key, true);
    s.h.Step();
    Input::SetKey(key, false);
    s.h.Step();
  };
  tap("tab");
  ASSERT_TRUE(s.button.HasFocus());
  s.button.Owner().SetActive(false);
  // The frame spent hidden is what lets the UI drop the focus before the button is shown again.
  s.h.Step();
  s.button.Owner().SetActive(true);
  tap("return");
  EXPECT_FALSE(s.button.HasFocus());
  EXPECT_TRUE(s.calls.empty()) << "a button shown again has to be focused again";
  EXPECT_EQ(s.h.world().System<ui::UiSystem>()->FocusedButton(), nullptr);
}

// The listener records whether the panel is still shown, which reveals the order: it can only see
// the panel hidden if the binding ran first.
TEST(Button, SceneBindingsRunBeforeListenersAndBadOnesAreReported) {
  ButtonScene s;
  auto& panel = s.h.Make("Panel");
  ui::ClickBinding hide;
  hide.target = &panel;
  hide.component = "SceneObject";
  hide.method = "SetActive";
  hide.boolArg = false;
  s.button.onClick.push_back(hide);
  s.button.AddListener([&] { s.calls.push_back(panel.ActiveSelf() ? "panel shown" : "panel hidden"); });
  s.button.Click();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"panel hidden"}));

  ui::ClickBinding typo = hide;
  typo.method = "SetActiv";
  // Replaces the working binding, so the misspelt one is the only action left. It is logged with
  // the button's path and does not stop the click.
  s.button.onClick = {typo};
  s.button.Click();
  EXPECT_TRUE(s.h.log().Contains("button Canvas/Buy: no click action SceneObject.SetActiv"));
  EXPECT_EQ(s.calls.size(), 2u) << "listeners still run";
}

TEST(Button, TheButtonTintsEverythingBelowIt) {
  ButtonScene s;
  auto& label = MakeAt<ui::Image>(s.h, s.button.Owner(), "Icon", 0, 0, 10, 10);
  (void)label;
  s.button.SetInteractable(false);
  auto& items = s.h.world().System<ui::UiSystem>()->Layout();
  // Layout lists a parent before its children: index 0 is the button and index 1 the icon.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].tint, s.button.disabledColor);
}

}  // namespace
}  // namespace platform::testing
