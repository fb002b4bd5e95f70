/*
 * Walks the grass detail choice outwards from the camera at each quality, checking that the kept
 * share never rises and the blade shape never gets more detailed with distance.
 */
#include "platform/render/GrassLod.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(GrassLod, ThinsAndSimplifiesWithDistanceAndQuality) {
  for (GrassQuality q : {GrassQuality::Low, GrassQuality::Medium, GrassQuality::High}) {
    GrassLodChoice previous = GrassLod::Choose(0, q);
    EXPECT_EQ(previous.keep, 1.0f);
    EXPECT_LE(previous.shape, q == GrassQuality::Low ? 1 : 0) << "near blades are the full shape (Low: three triangles)";
    // Each sample is compared with the one 0.5 nearer. Where nothing is kept, shape and width
    // aren't compared, as no blade uses them.
    for (float d = 0.5f; d < 200; d += 0.5f) {
      GrassLodChoice c = GrassLod::Choose(d, q);
      EXPECT_LE(c.keep, previous.keep) << d;
      if (c.keep > 0) {
        EXPECT_GE(c.shape, previous.shape) << d;
        EXPECT_GE(c.widthScale, 1.0f);
        EXPECT_LE(c.widthScale, 3.0f);
      }
      previous = c;
    }
    EXPECT_EQ(GrassLod::Choose(GrassLod::MaxDistance(q), q).keep, 0.0f);
    // After the loop, previous holds the choice at distance 199.5.
    EXPECT_EQ(previous.shape, 2) << "far blades are single triangles";
  }
  for (float d : {5.0f, 15.0f, 30.0f, 80.0f})
    EXPECT_LE(GrassLod::Choose(d, GrassQuality::Low).keep, GrassLod::Choose(d, GrassQuality::High).keep) << d;
}

}  // namespace
}  // namespace platform::testing
