#include "grass/GrassBrushShadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/core/Quaternion.h"

namespace {

using platform::Matrix4;
using platform::Quaternion;
using platform::Vector3;

// Points taken on the brush sphere itself, one float step in or out, under rotated, sheared
// and mirrored placements: whenever the float distance test accepts a point, its local x/z
// must lie in the shadow for every z band holding it. And the shadow is no wider than the
// ellipse it bounds, or the grid would read more than it must.
TEST(GrassBrushShadowTest, HoldsEveryPointTheFloatTestAcceptsAndNoMore) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  int accepted = 0;
  for (int placement = 0; placement < 300; ++placement) {
    const Vector3 scale{(u(rng) < 0 ? -1 : 1) * (0.2f + 3 * std::fabs(u(rng))), 0.2f + 3 * std::fabs(u(rng)),
                        0.2f + 3 * std::fabs(u(rng))};
    Matrix4 m = Matrix4::TRS({200 * u(rng), 10 * u(rng), 200 * u(rng)},
                             Quaternion::Euler(180 * u(rng), 180 * u(rng), 180 * u(rng)), scale);
    if (placement % 3 == 0) m.m[1][0] += u(rng), m.m[0][2] += u(rng);  // shear
    const Matrix4 inverse = m.Inverse();
    const Vector3 hit = m.MultiplyPoint3x4({20 * u(rng), 2 * u(rng), 20 * u(rng)});
    const float radii[] = {0.0f, 0.01f, 1.5f, 7.0f};
    const float radius = radii[placement % 4];
    GrassBrushShadow shadow;
    ASSERT_TRUE(shadow.Compute(hit, radius, m, 60));

    for (int i = 0; i < 200; ++i) {
      const Vector3 dir = Vector3{u(rng), u(rng), u(rng)}.Normalized();
      Vector3 p = inverse.MultiplyPoint3x4(hit + dir * radius);
      p.x = std::nextafter(p.x, i % 2 ? 1e9f : -1e9f);
      const Vector3 w = m.MultiplyPoint3x4(p);
      if (!(Vector3::Distance(hit, w) <= radius)) continue;
      ++accepted;
      ASSERT_GE(p.z, shadow.MinZ());
      ASSERT_LE(p.z, shadow.MaxZ());
      ASSERT_GE(p.x, shadow.MinX());
      ASSERT_LE(p.x, shadow.MaxX());
      for (float band : {0.0f, 0.2f, 3.0f}) {
        const double zLo = p.z - band * std::fabs(u(rng)), zHi = p.z + band * std::fabs(u(rng));
        double xLo, xHi;
        ASSERT_TRUE(shadow.XSpan(zLo, zHi, xLo, xHi)) << placement << " " << i;
        ASSERT_GE(p.x, xLo) << placement << " " << i;
        ASSERT_LE(p.x, xHi) << placement << " " << i;
      }
    }
    // Through the middle the span is the ellipse's widest chord, known from the inverse's
    // x row; the rounding pad (a hundredth of a unit in world space here) comes on top.
    double xLo, xHi;
    const double centreZ = (shadow.MinZ() + shadow.MaxZ()) / 2;
    ASSERT_TRUE(shadow.XSpan(centreZ, centreZ, xLo, xHi));
    const double rowX = std::sqrt(inverse.m[0][0] * inverse.m[0][0] + inverse.m[1][0] * inverse.m[1][0] +
                                  inverse.m[2][0] * inverse.m[2][0]);
    EXPECT_LE(xHi - xLo, 2 * (radius + 0.01) * rowX * 1.001) << placement;
    EXPECT_LE(shadow.MaxX() - shadow.MinX(), 2 * (radius + 0.01) * rowX * 1.001) << placement;
  }
  EXPECT_GT(accepted, 10000);
}

TEST(GrassBrushShadowTest, GivesNoBoundForASingularOrNonFinitePlacement) {
  const Matrix4 flat = Matrix4::TRS({0, 0, 0}, Quaternion::Identity(), {1, 0, 1});
  GrassBrushShadow shadow;
  EXPECT_FALSE(shadow.Compute({0, 0, 0}, 1, flat, 10));
  EXPECT_FALSE(shadow.Compute({0, 0, 0}, std::numeric_limits<float>::infinity(), Matrix4::Identity(), 10));
  EXPECT_FALSE(shadow.Compute({std::nanf(""), 0, 0}, 1, Matrix4::Identity(), 10));
}

}  // namespace
