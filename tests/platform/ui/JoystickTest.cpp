/*
 * Checks the direction a ui::Joystick reports for keys, a pointer drag, a touch drag and a
 * direction held by code. Keys, pointer and touches are set on the static Input and take effect
 * with the next step. The direction has y up and a length of at most 1, while pointer positions
 * have y down, so a drag towards smaller y must read as positive.
 */
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Button.h"

namespace platform::testing {
namespace {

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
}

struct StickScene {
  SceneHarness h;
  ui::Canvas& canvas = MakeCanvas(h);
  ui::Joystick& stick = MakeLowerHalfStick(h, canvas);
  // Repeated calls with held true form one drag; the first of them sets the point it is measured
  // from.
  void Pointer(Vector2 at, bool held) {
    Input::SetPointer(at, held);
    h.Step();
  }
};

TEST(Joystick, KeysGiveTheDirection) {
  struct Case {
    std::vector<const char*> keys;
    Vector2 expected;
  };
  const float d = 0.70710678f;
  // Two keys at right angles give length 1, so each part is 0.7071 and not 1. Opposite keys
  // cancel, and two keys for the same side count once.
  const Case cases[] = {
      {{}, {0, 0}},           {{"w"}, {0, 1}},         {{"down"}, {0, -1}},
      {{"d", "s"}, {d, -d}},  {{"a", "up"}, {-d, d}},  {{"a", "d"}, {0, 0}},
      {{"left", "a"}, {-1, 0}},
  };
  for (const auto& c : cases) {
    // A fresh scene for each case, since the keys are not let go here: a "w" left down would
    // cancel the "down" of the next case.
    StickScene s;
    for (const char* k : c.keys) Input::SetKey(k, true);
    s.h.Step();
    ExpectNear(s.stick.Direction(), c.expected);
  }
}

TEST(Joystick, ADragOnTheLowerScreenSteersAndReleasingStops) {
  StickScene s;
  const float r = s.stick.radius;  // one UI unit per pixel here
  Vector2 start = ScreenAt(300, 200);
  s.Pointer(start, true);
  EXPECT_TRUE(s.stick.IsDragging());
  ExpectNear(s.stick.Direction(), {0, 0});
  s.Pointer(start + Vector2{r, 0}, true);
  ExpectNear(s.stick.Direction(), {1, 0});
  s.Pointer(start + Vector2{0, -r * 0.5f}, true);  // screen y is down: up on the stick
  ExpectNear(s.stick.Direction(), {0, 0.5f});
  // Three radii to the left is cut to length 1, where the half radius above gave 0.5.
  s.Pointer(start + Vector2{-3 * r, 0}, true);
  ExpectNear(s.stick.Direction(), {-1, 0});
  s.Pointer(start + Vector2{-3 * r, 0}, false);
  EXPECT_FALSE(s.stick.IsDragging());
  ExpectNear(s.stick.Direction(), {0, 0});

  s.Pointer(ScreenAt(300, 600), true);  // the upper screen is not the stick's
  EXPECT_FALSE(s.stick.IsDragging());
  s.Pointer(ScreenAt(300, 600), false);
}

TEST(Joystick, AButtonOverTheStickTakesThePressAndADragWinsOverKeysAndHolds) {
  StickScene s;
  auto& button = MakeAt<ui::Button>(s.h, s.canvas.Owner(), "Collection", 1100, 40, 120, 120);
  int clicks = 0;
  button.AddListener([&] { ++clicks; });
  s.Pointer(ScreenAt(1150, 100), true);
  EXPECT_FALSE(s.stick.IsDragging());
  s.Pointer(ScreenAt(1150, 100), false);
  EXPECT_EQ(clicks, 1);

  // From here the sources are stacked and then taken away one by one: the drag beats the hold, the
  // hold beats the key, and hiding the stick silences the key that is still down.
  Input::SetKey("d", true);
  s.stick.Hold({0, 2});
  {
    SCOPED_TRACE("held by code, clamped to length 1");
    ExpectNear(s.stick.Direction(), {0, 1});
  }
  Vector2 start = ScreenAt(300, 200);
  s.Pointer(start, true);
  s.Pointer(start + Vector2{0, s.stick.radius}, true);
  ExpectNear(s.stick.Direction(), {0, -1});
  s.Pointer(start, false);
  ExpectNear(s.stick.Direction(), {0, 1});
  s.stick.Release();
  ExpectNear(s.stick.Direction(), {1, 0});
  s.stick.Owner().SetActive(false);
  {
    SCOPED_TRACE("a hidden stick steers nothing");
    ExpectNear(s.stick.Direction(), {0, 0});
  }
}

TEST(Joystick, ATouchDragSteersLikeTheMouse) {
  StickScene s;
  Vector2 start = ScreenAt(500, 100);
  Input::SetTouches({{3, start, true, false}});
  s.h.Step();
  // The same finger id, 3, carries the drag on from where it began.
  Input::SetTouches({{3, start + Vector2{0, -s.stick.radius}, false, false}});
  s.h.Step();
  ExpectNear(s.stick.Direction(), {0, 1});
  Input::SetTouches({});
  s.h.Step();
  {
    SCOPED_TRACE("a finger gone without an end still lets go");
    ExpectNear(s.stick.Direction(), {0, 0});
  }
}

}  // namespace
}  // namespace platform::testing
