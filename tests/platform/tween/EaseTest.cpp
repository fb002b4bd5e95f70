/*
 * Pins the easing curves to known values. A table compares single points with numbers worked out
 * by hand, then a loop over the enum checks both ends and inputs outside 0 to 1. The InOut curves
 * must also pass through the middle.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Ease, CurvesAtAFewPoints) {
  struct Point {
    Ease ease;
    float t, value;
  };
  // OutQuad at 0.25, for example, is 1 - 0.75 * 0.75 = 0.4375. The two Back rows lie outside 0 to
  // 1 because those curves overshoot.
  const Point table[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InSine, 0.5f, 0.29289322f}, {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.5f, 1.015625f},
  };
  for (const auto& p : table)
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.value, 1e-5) << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndInOutCurvesPassTheMiddle) {
  // Walks the enum by number, so a curve is covered only if its value lies between Linear and
  // InOutBounce.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    // Time outside the range clamps to the nearer end, exactly.
    EXPECT_EQ(Evaluate(ease, -3.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 7.0f), 1.0f) << e;
  }
  for (Ease ease : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                    Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5) << static_cast<int>(ease);
}

}  // namespace
}  // namespace platform
