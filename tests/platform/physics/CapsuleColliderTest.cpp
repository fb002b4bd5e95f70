/*
 * Checks that a capsule's shape follows its fields after creation, as seen through contact reports
 * and ray hits. One test changes the radius between steps and compares the journal before and
 * after each step. The other runs once per row of a table and measures the capsule with a ray
 * along each axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/physics/Physics.h"

namespace platform::testing {
namespace {

TEST(CapsuleCollider, RadiusChangedAtRunTimeCountsFromTheNextStep) {
  Journal j;
  SceneHarness h(kStep);
  auto& cutter = h.Make("cutter");
  auto& capsule = cutter.Add<CapsuleCollider>();
  capsule.isTrigger = true;
  AddKinematic(cutter);
  cutter.Add<ContactLog>(&j);
  auto& field = h.Make("field");
  field.SetPosition({2, 0, 0});
  AddSphere(field);
  h.Step(2);
  EXPECT_TRUE(j.empty());
  capsule.radius = 1.6f;  // reaches x = 1.6; the field starts at 1.5
  // Writing the radius reports nothing by itself; the overlap is found by the step that follows.
  EXPECT_TRUE(j.empty());
  h.Step();
  EXPECT_EQ(j, (Journal{"cutter:Enter:field"}));
  auto hit = Physics::CastRay({-5, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -1.6f, 1e-3f);
  capsule.radius = 0.5f;
  h.Step();
  EXPECT_EQ(j, (Journal{"cutter:Enter:field", "cutter:Leave:field"}));
}

struct ShapeCase {
  const char* name;
  CapsuleCollider::Direction direction;
  Vector3 scale;
  float radius, height;  // expected
};
class CapsuleColliderShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CapsuleColliderShape, AxisAndScaleGiveTheExtents) {
  const ShapeCase& c = GetParam();
  SceneHarness h(kStep);
  auto& o = h.Make("capsule");
  o.SetLocalScale(c.scale);
  auto& capsule = o.Add<CapsuleCollider>();
  capsule.radius = 0.5f;
  capsule.height = 3.0f;
  capsule.direction = c.direction;
  // The enum value doubles as an axis index here, so X, Y and Z have to be 0, 1 and 2.
  int axis = static_cast<int>(c.direction);
  for (int a = 0; a < 3; ++a) {
    Vector3 dir;
    (a == 0 ? dir.x : a == 1 ? dir.y : dir.z) = 1;
    // The ray starts 20 units out and aims at the centre, so its distance is 20 minus the extent.
    // For ScaledUp that is 20 - 6 / 2 = 17 along y and 20 - 1.5 = 18.5 along x and z.
    auto hit = Physics::CastRay(dir * -20, dir);
    ASSERT_TRUE(hit) << a;
    EXPECT_NEAR(hit->distance, 20 - (a == axis ? c.height / 2 : c.radius), 1e-3f) << "axis " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, CapsuleColliderShape,
    ::testing::Values(ShapeCase{"UpByDefault", CapsuleCollider::Direction::Y, {1, 1, 1}, 0.5f, 3},
                      ShapeCase{"AlongX", CapsuleCollider::Direction::X, {1, 1, 1}, 0.5f, 3},
                      ShapeCase{"AlongZ", CapsuleCollider::Direction::Z, {1, 1, 1}, 0.5f, 3},
                      // Height follows the axis scale, radius the larger other scale.
                      ShapeCase{"ScaledUp", CapsuleCollider::Direction::Y, {1, 2, 3}, 1.5f, 6},
                      // Never shorter than its two caps.
                      ShapeCase{"FlattenedToASphere", CapsuleCollider::Direction::Y, {2, 0.2f, 2}, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::testing
