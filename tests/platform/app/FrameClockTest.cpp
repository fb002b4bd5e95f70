#include "platform/app/FrameClock.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(FrameClock, FramesTakeTheWallTimeButNeitherAStallNorAPauseLeaps) {
  FrameClock clock(10.0);
  EXPECT_FLOAT_EQ(clock.Tick(10.02), 0.02f);
  EXPECT_FLOAT_EQ(clock.Tick(10.05), 0.03f);
  EXPECT_FLOAT_EQ(clock.Tick(12.0), 0.1f) << "a stall counts as a tenth of a second";
  EXPECT_FLOAT_EQ(clock.Tick(12.016), 0.016f);
  // Minimised for a minute: the loop holds the clock each time round instead of stepping.
  for (int i = 0; i < 600; ++i) clock.Hold();
  EXPECT_FLOAT_EQ(clock.Tick(72.0), 0.016f) << "the first frame after a pause repeats the one before it";
  EXPECT_FLOAT_EQ(clock.Tick(72.02), 0.02f);
}

}  // namespace
}  // namespace platform::testing
