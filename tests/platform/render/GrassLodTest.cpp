#include "platform/render/GrassLod.h"

#include <gtest/gtest.h>

#include <vector>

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

// The automatic steps only ever take grass away, and never from the near field High has.
TEST(GrassLod, AutomaticStepsThinTheFarFieldAndKeepTheNearFieldOfHigh) {
  const GrassLodParams high = GrassLod::Params(GrassQuality::High);
  for (int step = 0; step < GrassLod::kAutoSteps; ++step) {
    const GrassLodParams p = GrassLod::AutoParams(step), richer = GrassLod::AutoParams(step - 1);
    for (float d = 0; d <= 16; d += 0.5f) {
      EXPECT_EQ(GrassLod::Share(d, p), 1.0f) << "step " << step << " at " << d;
      EXPECT_EQ(GrassLod::Choose(d, p).shape, GrassLod::Choose(d, high).shape) << "step " << step << " at " << d;
    }
    for (float d = 0; d < 200; d += 1)
      EXPECT_LE(GrassLod::Share(d, p), GrassLod::Share(d, richer)) << "step " << step << " at " << d;
  }
  EXPECT_LT(GrassLod::Share(60, GrassLod::AutoParams(GrassLod::kAutoSteps - 1)), GrassLod::Share(60, high));
}

// A field thicker than the reference keeps all its blades round the vehicle, and elsewhere
// thins to the reference field's blades per area; a thinner field is not thinned more.
TEST(GrassLod, ThickFieldsThinToTheReferenceDensityAwayFromTheVehicle) {
  const GrassLodParams p = GrassLod::Params(GrassQuality::High);
  const float thick = 100.0f / 441.0f;  // 21 x 21 blades a unit
  for (float v = 0; v <= p.closeFull; v += 0.5f) EXPECT_EQ(GrassLod::Share(10, p, thick, v), 1.0f) << v;
  EXPECT_GE(p.closeFull, 3.0f) << "the vehicle's own patch and round it";
  for (float d : {5.0f, 10.0f, 20.0f, 40.0f, 60.0f, 100.0f}) {
    EXPECT_NEAR(GrassLod::Share(d, p, thick, 1.3f * p.closeFull) * 441.0f, GrassLod::Share(d, p) * 100.0f, 1e-3f) << d;
    EXPECT_LE(GrassLod::Share(d, p, thick, 3.6f), GrassLod::Share(d, p, thick, 3.3f)) << d;
  }
  for (float d = 0; d < 200; d += 0.5f) EXPECT_EQ(GrassLod::Share(d, p, 1.0f, 50), GrassLod::Share(d, p)) << d;
}

// Blades are ranked evenly in 0..1 within a part; the prefix drawn for a share holds every
// blade whose rank is below it, for parts that shrank since they were arranged too.
TEST(GrassLod, ThePrefixForAShareHoldsEveryBladeRankedBelowIt) {
  for (uint32_t size : {1u, 7u, 255u, 256u, 2048u, 3001u}) {
    std::vector<float> rank(size);
    for (uint32_t i = 0; i < size; ++i) rank[i] = (static_cast<float>(-127 + static_cast<int>(uint64_t{i} * 255 / size)) + 127.5f) / 255.0f;
    for (float share : {0.0f, 0.001f, 0.02f, 0.1f, 0.37f, 0.5f, 0.999f, 1.0f}) {
      for (uint32_t part : {size, size / 2}) {
        uint32_t n = GrassLod::PrefixFor(share, part, size);
        EXPECT_LE(n, part);
        for (uint32_t i = n; i < part; ++i) ASSERT_GE(rank[i], share) << size << " " << share << " " << i;
      }
    }
    EXPECT_EQ(GrassLod::PrefixFor(1.0f, size, size), size);
    EXPECT_EQ(GrassLod::PrefixFor(0.0f, size, size), 0u);
  }
  EXPECT_LT(GrassLod::PrefixFor(0.1f, 2048, 2048), 2048u / 8) << "a thin share draws few slots";
}

}  // namespace
}  // namespace platform::testing
