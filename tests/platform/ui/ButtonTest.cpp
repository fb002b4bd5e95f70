/*
 * Drives ui::Button through faked pointer, touch, key and window input and checks when its click
 * listeners run. In these tests input is first written to the static Input state, or passed as SDL
 * events to a WindowInput, and acts on the UI when the harness steps a frame. Listeners append to
 * a list or raise a counter, so the checks can tell both how many clicks came and in what order.
 * Input set without a following step has not been seen by the buttons yet.
 */
#include "platform/ui/Button.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/render/WindowInput.h"
#include "platform/ui/ClickActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

// Keep h first: members are built in declaration order, and canvas and button are both made from
// it. The button spans x 100 to 300 and y 100 to 180, with y counted up from the bottom of the
// screen.
struct ButtonScene {
  SceneHarness h;
  ui::Canvas& canvas = MakeCanvas(h);
  ui::Button& button = MakeAt<ui::Button>(h, canvas.Owner(), "Buy", 100, 100, 200, 80);
  std::vector<std::string> calls;

  // Runs one frame with the pointer held. Called again without a Release between, it is a drag to
  // the new place and not a second press.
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
  // This listener adds another each time it runs, which changes the list while the click is going
  // through it. The first click must still make two calls. The two refused clicks run nothing and
  // add nothing, so the next good click makes exactly three.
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
  // The point (150, 140) lies inside the button, while (600, 600) is well clear of it.
  Vector2 on = ScreenAt(150, 140), off = ScreenAt(600, 600);
  s.Press(on);
  EXPECT_TRUE(s.button.IsPressed());
  EXPECT_TRUE(s.calls.empty()) << "the click comes on release";
  s.Press(off);
  EXPECT_FALSE(s.button.IsPressed()) << "dragged off: shown released";
  s.Release(off);
  EXPECT_TRUE(s.calls.empty()) << "released elsewhere: no click";
  // The pointer was let go just before, so this starts a new press outside the button; ending it
  // on the button must not count.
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
  // The disabled tint has to hold even straight after a press and release on the button.
  EXPECT_EQ(s.button.CurrentTint(), s.button.disabledColor);
}

TEST(Button, ATouchTapClicksOnceEvenWhenItsEndLingers) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("tap"); });
  // The two flags after the position say that the finger began and that it ended in this frame.
  // The finger ends 10 pixels from where it began, still on the button, so it remains a tap.
  Input::SetTouches({{7, ScreenAt(150, 140), true, false}});
  s.h.Step();
  Input::SetTouches({{7, ScreenAt(160, 140), false, true}});
  // The ended touch stays in the list for three frames, so a button that clicked on each sight of
  // it would count 3 here.
  s.h.Step(3);  // nobody clears the ended finger headless
  EXPECT_EQ(s.calls.size(), 1u);
  Input::SetTouches({{8, ScreenAt(150, 140), true, true}});  // down and up within a frame
  s.h.Step(2);
  EXPECT_EQ(s.calls.size(), 2u);
}

// Taps as the window reports them, frame by frame: two buttons over the joystick on the
// lower screen, pressed by the mouse or by a finger (sent as a phone sends it, with the
// mouse copies SDL makes of every finger).
struct TapScene {
  enum class Via { Mouse, Finger };
  // One change of the button or finger: over button A, button B, the bare stick (S) or
  // nothing at all (-).
  struct Change {
    char where;
    bool down;
  };
  using Frame = std::vector<Change>;

  // Declaration order matters twice: everything below is built from h, and the buttons come after
  // the stick so that they lie over it and take the press.
  SceneHarness h;
  ui::Canvas& canvas = MakeCanvas(h);
  ui::Joystick& stick = MakeLowerHalfStick(h, canvas);
  ui::Button& a = MakeAt<ui::Button>(h, canvas.Owner(), "A", 100, 100, 200, 80);
  ui::Button& b = MakeAt<ui::Button>(h, canvas.Owner(), "B", 500, 100, 200, 80);
  WindowInput window{nullptr};
  int clicksA = 0, clicksB = 0;

  TapScene() {
    a.AddListener([this] { ++clicksA; });
    b.AddListener([this] { ++clicksB; });
  }

  // Points that fit the buttons made above: x 150 falls in A (100 to 300), x 600 in B (500 to
  // 700), and x 1000 on the stick beside both. Any other letter gives a point above the stick's
  // half. Move a button and its point has to move too.
  static Vector2 At(char where) {
    switch (where) {
      case 'A': return ScreenAt(150, 140);
      case 'B': return ScreenAt(600, 140);
      case 'S': return ScreenAt(1000, 140);
      default: return ScreenAt(640, 600);
    }
  }
  // A finger change is sent as two events, the finger's own and then the mouse copy. The expected
  // single click per tap holds only if the copy does not count as a second press.
  void Send(Via via, Change c) {
    Vector2 at = At(c.where);
    SDL_Event e{};
    if (via == Via::Finger) {
      e.type = c.down ? SDL_FINGERDOWN : SDL_FINGERUP;
      e.tfinger.fingerId = 3;
      // SDL gives finger positions as fractions of the window, not pixels: on a screen 1280 wide,
      // x 150 is sent as about 0.117.
      e.tfinger.x = at.x / static_cast<float>(Screen::Width());
      e.tfinger.y = at.y / static_cast<float>(Screen::Height());
      window.Handle(e, h.world(), false, false);
      e = SDL_Event{};
    }
    e.type = c.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL_TOUCH_MOUSEID is the mark by which a mouse event made from a finger can be told from a
    // real mouse.
    e.button.which = via == Via::Finger ? SDL_TOUCH_MOUSEID : 0;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    window.Handle(e, h.world(), false, false);
  }
  // BeginFrame comes first and the step last, so all the changes of one frame are in before the UI
  // looks at them. An empty frame still steps, which is how a hold is played.
  void Play(Via via, const Frame& frame) {
    window.BeginFrame();
    for (const Change& c : frame) Send(via, c);
    h.Step();
  }
};

TEST(Button, ATapClicksWhenItsPressAndReleaseBothLandOnTheButtonInOneFrameOrInSeveral) {
  using Via = TapScene::Via;
  struct Case {
    const char* what;
    std::vector<TapScene::Frame> frames;
    int clicksA, clicksB;
    bool mouseOnly = false;  // one finger down twice in a frame is one touch to the window
  };
  // Each inner list is one frame: {{'A', true}}, {}, {{'B', false}} presses A, waits a frame, then
  // releases over B. The two numbers are the clicks expected on A and on B.
  const Case cases[] = {
      {"pressed and released within one frame", {{{'A', true}, {'A', false}}}, 1, 0},
      {"pressed on A, released on B within one frame", {{{'A', true}, {'B', false}}}, 0, 0},
      {"pressed on A, released on B frames later", {{{'A', true}}, {}, {{'B', false}}}, 0, 0},
      {"pressed beside A, released on it within one frame", {{{'-', true}, {'A', false}}}, 0, 0},
      {"held for several frames", {{{'A', true}}, {}, {}, {}, {{'A', false}}}, 1, 0},
      {"released in the frame after the press", {{{'B', true}}, {{'B', false}}}, 0, 1},
      {"a quick tap on the bare stick", {{{'S', true}, {'S', false}}}, 0, 0},
      {"two taps within one frame", {{{'A', true}, {'A', false}, {'B', true}, {'B', false}}}, 1, 1, true},
  };
  for (Via via : {Via::Mouse, Via::Finger}) {
    for (const Case& c : cases) {
      if (c.mouseOnly && via == Via::Finger) continue;
      SCOPED_TRACE(std::string(via == Via::Mouse ? "mouse: " : "finger: ") + c.what);
      TapScene s;
      s.h.Step();
      for (const TapScene::Frame& f : c.frames) {
        s.Play(via, f);
        // Checked after each frame, not just at the end, so a drag that starts and stops during
        // the tap is caught as well. The tap on the bare stick passes because its release arrives
        // in the same frame as its press.
        EXPECT_FALSE(s.stick.IsDragging()) << "a tap is no drag of the stick below";
        EXPECT_EQ(s.stick.Direction(), Vector2{});
      }
      s.Play(via, {});  // a finger's end lingers for a frame
      EXPECT_EQ(s.clicksA, c.clicksA);
      EXPECT_EQ(s.clicksB, c.clicksB);
      EXPECT_FALSE(s.a.IsPressed() || s.b.IsPressed()) << "nothing stays shown pressed";
    }
  }
}

TEST(Button, TabMovesKeyboardFocusAndReturnClicks) {
  ButtonScene s;
  // Focus follows the order Buy, Close, Ad. Ad is greyed out, so the tab after Close goes back to
  // Buy.
  auto& other = MakeAt<ui::Button>(s.h, s.canvas.Owner(), "Close", 400, 100, 100, 80);
  auto& greyed = MakeAt<ui::Button>(s.h, s.canvas.Owner(), "Ad", 600, 100, 100, 80);
  greyed.SetInteractable(false);
  s.button.AddListener([&] { s.calls.push_back("buy"); });
  other.AddListener([&] { s.calls.push_back("close"); });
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
  tap("tab");
  EXPECT_TRUE(s.button.HasFocus()) << "skips the greyed-out button and wraps round";
  tap("space");
  EXPECT_EQ(s.calls, (std::vector<std::string>{"close", "buy"}));
  // Buy has the focus and two calls are recorded already; five frames of a held key may add just
  // one more.
  Input::SetKey("return", true);
  s.h.Step(5);
  EXPECT_EQ(s.calls.size(), 3u) << "a held key clicks once";
}

TEST(Button, KeysPressedAndReleasedWithinOneFrameStillMoveFocusAndClick) {
  ButtonScene s;
  s.button.AddListener([&] { s.calls.push_back("buy"); });
  // The key is up again before the frame runs, so looking at held keys alone would miss it: the
  // press itself has to be remembered until the step.
  auto quickTap = [&](const char* key) {
    Input::SetKey(key, true);
    Input::SetKey(key, false);
    s.h.Step();
  };
  quickTap("tab");
  EXPECT_TRUE(s.button.HasFocus());
  quickTap("return");
  quickTap("space");
  EXPECT_EQ(s.calls.size(), 2u);
  // Idle frames show that a remembered press is used up by the frame that handles it.
  s.h.Step(3);
  EXPECT_EQ(s.calls.size(), 2u) << "each tap clicks once";
  quickTap("escape");
  EXPECT_FALSE(s.button.HasFocus());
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
  // The frame run while the button is hidden is what gives the UI the chance to drop the focus
  // before the button is shown again.
  s.h.Step();
  s.button.Owner().SetActive(true);
  tap("return");
  EXPECT_FALSE(s.button.HasFocus());
  EXPECT_TRUE(s.calls.empty()) << "a button shown again has to be focused again";
  EXPECT_EQ(s.h.world().System<ui::UiSystem>()->FocusedButton(), nullptr);
}

TEST(Button, SceneBindingsRunBeforeListenersAndBadOnesAreReported) {
  ButtonScene s;
  auto& panel = s.h.Make("Panel");
  // A binding names its component and method as text and is looked up at click time, here to call
  // SetActive(false) on the panel.
  ui::ClickBinding hide;
  hide.target = &panel;
  hide.component = "SceneObject";
  hide.method = "SetActive";
  hide.boolArg = false;
  s.button.onClick.push_back(hide);
  // Records the panel's state as the listener finds it, which shows whether the binding ran before
  // it.
  s.button.AddListener([&] { s.calls.push_back(panel.ActiveSelf() ? "panel shown" : "panel hidden"); });
  s.button.Click();
  EXPECT_EQ(s.calls, (std::vector<std::string>{"panel hidden"}));

  ui::ClickBinding typo = hide;
  typo.method = "SetActiv";
  // Replaces the scene bindings but not the added listeners, which are kept apart from onClick.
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
  // The button comes first and its child after it, so items[1] is the icon; the canvas itself is
  // no item.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].tint, s.button.disabledColor);
}

}  // namespace
}  // namespace platform::testing
