/*
 * Checks how ui::Slider keeps its value within its range, whom it tells of changes, and how a drag
 * sets it. The first two tests call the setters directly and need no frame; the drag test sets the
 * pointer and steps after each move.
 */
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/SceneHarness.h"
#include "UiTestScene.h"

namespace platform::testing {
namespace {

TEST(Slider, ValueIsAlwaysInsideTheRange) {
  struct Case {
    const char* label;
    float min, max, set;
    bool whole;
    float expected;
  };
  // A backwards range works with its ends swapped, so 12 in 10 to 0 gives 10. NAN gives the
  // minimum. In the last case 2.5 would round to 3, which is past the maximum, so the largest
  // whole number inside is expected.
  const Case cases[] = {
      {"inside", 0, 40, 12.5f, false, 12.5f},
      {"below", 0, 40, -3, false, 0},
      {"above", 0, 40, 41, false, 40},
      {"backwards range", 10, 0, 12, false, 10},
      {"backwards range, below", 10, 0, -1, false, 0},
      {"empty range", 0, 0, 5, false, 0},
      {"not a number", 2, 5, NAN, false, 2},
      {"whole numbers round", 0, 10, 3.6f, true, 4},
      {"whole numbers stay in range", 0.5f, 2.5f, 2.5f, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SceneHarness h;
    auto& s = h.MakeWith<ui::Slider>("bar");
    s.wholeNumbers = c.whole;
    s.SetMinValue(c.min);
    s.SetMaxValue(c.max);
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.Value(), c.expected);
  }
}

TEST(Slider, NarrowingTheRangeMovesTheValueAndListenersHearOnlyChanges) {
  SceneHarness h;
  auto& s = h.MakeWith<ui::Slider>("progress");
  std::vector<float> heard;
  s.AddValueChangedListener([&](float v) { heard.push_back(v); });
  // Not heard, because the value itself does not move.
  s.SetMaxValue(100);
  s.SetValue(70);
  s.SetValue(70);
  s.SetValue(170);  // clamps to 100
  s.SetValue(100);  // no change
  // Lowering the maximum pushes the value from 100 to 50, and listeners hear that just like a set.
  s.SetMaxValue(50);
  EXPECT_FLOAT_EQ(s.Value(), 50);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 1);
  EXPECT_EQ(heard, (std::vector<float>{70, 100, 50}));
  // With both ends equal the fraction would be 0 divided by 0, so it has to be handled apart.
  s.SetMaxValue(0);
  EXPECT_FLOAT_EQ(s.Value(), 0);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0) << "an empty range reads as empty";
}

TEST(Slider, DraggingSetsTheValueOnlyWhileInteractable) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  auto& s = MakeAt<ui::Slider>(h, canvas.Owner(), "volume", 100, 100, 400, 20);
  s.SetMaxValue(40);
  // The bar runs from x 100 to 500, so x 200 is 100/400 of the way, and a quarter of 40 is 10.
  Input::SetPointer(ScreenAt(200, 110), true);  // a quarter along
  h.Step();
  EXPECT_FLOAT_EQ(s.Value(), 10);
  Input::SetPointer(ScreenAt(900, 300), true);  // dragged past the end, off the bar
  h.Step();
  EXPECT_FLOAT_EQ(s.Value(), 40);
  Input::SetPointer(ScreenAt(900, 300), false);
  h.Step();
  s.interactable = false;
  Input::SetPointer(ScreenAt(100, 110), true);
  h.Step();
  EXPECT_FLOAT_EQ(s.Value(), 40) << "a display bar ignores the pointer";
  Input::SetPointer(ScreenAt(100, 110), false);
  h.Step();
  s.interactable = true;
  Input::SetPointer(ScreenAt(300, 110), true);  // halfway
  h.Step();
  s.interactable = false;  // locked mid-drag
  // The left end would give 0; the value must stay at the 20 reached before the lock.
  Input::SetPointer(ScreenAt(100, 110), true);
  h.Step();
  EXPECT_FLOAT_EQ(s.Value(), 20) << "a drag stops counting once the bar is locked";
}

}  // namespace
}  // namespace platform::testing
