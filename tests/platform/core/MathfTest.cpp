/*
 * Checks the math types against values worked out by hand: angles and smoothing, rotations,
 * transforms and colour curves. Comparisons allow small tolerances where rounding builds up. The
 * rotation and matrix cases also pin down the axis convention.
 */
#include "platform/core/Mathf.h"

#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Quaternion.h"

namespace platform {
namespace {

TEST(Mathf, AngleHelpersTakeTheShortWay) {
  struct Case {
    float from, to, delta;
  };
  // From 10 to 350 the plain difference is 340, and taking off a full turn gives -20. Whole turns
  // drop out, so -720 to 90 is 90, and exactly half a turn stays +180.
  for (auto c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{-720, 90, 90}, Case{45, 45, 0}}) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << "->" << c.to;
  }
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndKeepsVelocity) {
  Vector3 pos{0, 0, 0}, vel{};
  const Vector3 target{10, 0, -4};
  float prevDist = 1e9f;
  // 200 steps of 1/60 s are about 3.3 s, eleven times the smoothing time. vel carries the speed
  // from one call to the next and must not be reset between them.
  for (int i = 0; i < 200; ++i) {
    pos = Mathf::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
    float d = Vector3::Distance(pos, target);
    EXPECT_LE(d, prevDist + 1e-5f);
    EXPECT_LE(pos.x, 10.0f);
    prevDist = d;
  }
  EXPECT_LT(prevDist, 1e-3f);
  // Angles: from 350 toward 10 goes up through 360, not down through 180.
  float angle = 350, av = 0;
  angle = Mathf::SmoothDampAngle(angle, 10, av, 0.2f, 0.05f);
  EXPECT_GT(angle, 350);
  EXPECT_GT(av, 0);
}

TEST(Quaternion, EulerRoundTripAndAxisConvention) {
  for (Vector3 e : {Vector3{0, 90, 0}, Vector3{30, 45, 10}, Vector3{350, 200, 5}, Vector3{0, 0, 0}}) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // q and -q are the same rotation, so the dot product may be 1 or -1. Comparing Euler angles
    // directly would fail where different angles describe one rotation.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(q, back)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
  // A yaw of 90 degrees turns forward from +z onto +x, and LookRotation toward +x must give that
  // yaw back.
  Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::Forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_NEAR(f.z, 0, 1e-5);
  Quaternion look = Quaternion::LookRotation({1, 0, 0});
  EXPECT_NEAR(look.EulerAngles().y, 90, 1e-3);
}

TEST(Matrix4, TrsInverseAndPointTransform) {
  Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
  // In numbers: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (1, 2, 1).
  Vector3 p = m.MultiplyPoint3x4({1, 0, 0});  // scaled to 2, turned onto -z, moved
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.z, 1, 1e-5);
  Vector3 back = m.Inverse().MultiplyPoint3x4(p);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

TEST(Color, GammaToLinearFollowsTheSrgbCurve) {
  struct Case {
    float gamma, linear;
  };
  // 0.04045 is where the curve's straight part, gamma / 12.92, meets its power part, so an error
  // in either shows there.
  for (auto c : {Case{0, 0}, Case{0.04045f, 0.0031308f}, Case{0.5f, 0.214041f}, Case{1, 1}}) {
    EXPECT_NEAR(Color::GammaToLinear(c.gamma), c.linear, 1e-5);
    EXPECT_NEAR(Color::LinearToGamma(c.linear), c.gamma, 1e-4);
  }
  Color linear = Color(0.5f, 0.5f, 0.5f, 0.5f).Linear();
  EXPECT_FLOAT_EQ(linear.a, 0.5f) << "alpha is not curved";
}

}  // namespace
}  // namespace platform
