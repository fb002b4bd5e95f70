/*
 * Casts rays along a fixed row of boxes and checks which one answers, and how far away. A table of
 * masks and trigger modes covers the choice of collider; the other tests cover distance limits,
 * unusual directions and starting inside a box. The last one changes the row between casts without
 * stepping, since a query must see the scene as it is at the call.
 */
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <optional>

#include "PhysicsTestKit.h"
#include "platform/core/World.h"

namespace platform::testing {
namespace {

// Along +z from the origin: a default-layer box at z = 5, a trigger at z = 3, a grass box
// (layer 6) at z = 10 and ground (layer 8) at z = 20; unit boxes.
struct RayScene {
  // Has to stay first: the members below are built by Box, which uses the harness.
  SceneHarness h{kStep};
  SceneObject& near = Box("near", 5, 0, false);
  SceneObject& trigger = Box("trigger", 3, 0, true);
  SceneObject& grass = Box("grass", 10, 6, false);
  SceneObject& ground = Box("ground", 20, 8, false);

  // Each box is one unit deep, so a ray from the origin meets it at z - 0.5.
  SceneObject& Box(const char* name, float z, int layer, bool isTrigger) {
    auto& o = h.Make(name);
    o.SetPosition({0, 0, z});
    o.SetLayer(layer);
    AddBox(o, Vector3::One(), isTrigger);
    return o;
  }
};

struct MaskCase {
  const char* name;
  uint32_t mask;
  Physics::Triggers triggers;
  const char* expect;  // null: no hit
  float distance;
};

class PhysicsRaycast : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PhysicsRaycast, HitsTheNearestColliderOnTheMaskedLayers) {
  const MaskCase& c = GetParam();
  RayScene s;
  auto hit = Physics::CastRay({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, c.mask, c.triggers);
  if (!c.expect) {
    // The streamed part is evaluated only when the expectation fails, that is when there is a hit
    // to read.
    EXPECT_FALSE(hit.has_value()) << hit->collider->Owner().Name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->Owner().Name(), c.expect);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
  // The normal points out of the face that was hit, back towards the start of the ray.
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
}

// The mask 320 is 64 + 256, the bits of layers 6 and 8. Both boxes qualify there and the nearer
// one wins.
INSTANTIATE_TEST_SUITE_P(
    Masks, PhysicsRaycast,
    ::testing::Values(MaskCase{"AllLayersHitTheTrigger", Physics::kAllLayers, Physics::Triggers::Hit, "trigger", 2.5f},
                      MaskCase{"IgnoringTriggers", Physics::kAllLayers, Physics::Triggers::Ignore, "near", 4.5f},
                      MaskCase{"GrassOnlySkipsNearerObjects", 1u << 6, Physics::Triggers::Hit, "grass", 9.5f},
                      MaskCase{"GrassAndGround", 320u, Physics::Triggers::Hit, "grass", 9.5f},
                      MaskCase{"GroundOnly", 1u << 8, Physics::Triggers::Hit, "ground", 19.5f},
                      MaskCase{"EmptyLayer", 1u << 3, Physics::Triggers::Hit, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRaycastLimits, DistanceLimitsAndFarHitsAreExact) {
  RayScene s;
  auto& far = s.Box("far", 5000, 4, false);
  auto hit = Physics::CastRay({0, 0, 0}, {0, 0, 1}, Physics::kUnlimited, 1u << 4);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Owner(), &far);
  // The near face is at 5000 - 0.5. The tolerance is wider than elsewhere because floats of this
  // size are about 0.0005 apart. The limits below bracket the face by 0.1 on each side.
  EXPECT_NEAR(hit->distance, 4999.5f, 2e-3f);
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 4999.4f, 1u << 4));
  EXPECT_TRUE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 4999.6f, 1u << 4));
  // The first surface is the trigger's, at 2.5, just beyond this limit.
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, 2.0f));
  // Direction need not be unit length; zero finds nothing.
  auto scaled = Physics::CastRay({0, 0, 0}, {0, 0, 7}, 100, 1u << 6);
  ASSERT_TRUE(scaled);
  // The distance is in world units, not in multiples of the direction's length of 7.
  EXPECT_NEAR(scaled->distance, 9.5f, 1e-4f);
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 1}, -1));
}

TEST(PhysicsRaycastLimits, ARayFromInsideAColliderPassesOutOfIt) {
  RayScene s;
  // The ray starts at the centre of the near box, which does not count as a hit, and the trigger
  // lies behind it. The next face ahead is the grass.
  auto hit = Physics::CastRay({0, 0, 5}, {0, 0, 1}, Physics::kUnlimited, Physics::kAllLayers);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Owner(), &s.grass);
}

TEST(PhysicsRaycastLimits, SeesPlacementsAndSwitchesAtTheCall) {
  RayScene s;
  s.trigger.SetPosition({0, 0, 1});
  auto hit = Physics::CastRay({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  // The trigger's new front face is at 1 - 0.5, found though no step has run since the move.
  EXPECT_NEAR(hit->distance, 0.5f, 1e-4f);
  s.trigger.SetActive(false);
  hit = Physics::CastRay({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Owner(), &s.near);
  Destroy(s.near);  // gone for queries at once, though freed at the end of the frame
  hit = Physics::CastRay({0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Owner(), &s.grass);
  s.h.Step();
  // Once the step has freed the destroyed box, the answer must be the same as before it.
  EXPECT_EQ(&Physics::CastRay({0, 0, 0}, {0, 0, 1})->collider->Owner(), &s.grass);
}

}  // namespace
}  // namespace platform::testing
