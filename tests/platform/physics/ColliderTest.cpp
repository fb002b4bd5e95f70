/*
 * Checks where a collider is and whether it takes part in physics, mostly by casting rays straight
 * down at it. Placement comes from the object's whole chain of parents, and presence from the
 * enabled, active and destroyed states. The rays see changes without a step in between.
 */
#include "platform/physics/Collider.h"

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform::testing {
namespace {

// Starts at y = 10, so the distance found is 10 minus the height of the surface hit.
std::optional<RaycastHit> Down(float x, float z) { return Physics::CastRay({x, 10, z}, {0, -1, 0}); }

TEST(Collider, FollowsItsObjectsWorldPlacementWithScale) {
  SceneHarness h(kStep);
  auto& parent = h.Make("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});  // +x turns onto -z
  parent.SetLocalScale({2, 2, 2});
  auto& child = h.Make("child", &parent);
  auto& box = AddBox(child);
  // The offset is local: doubled by the parent's scale and turned from +x to -z. The box then
  // covers z from -3 to -1, which is why -2.9 hits and -3.1 misses.
  box.center = {1, 0, 0};
  // World centre (10, 0, -2), half extent 1.
  auto hit = Down(10, -2.9f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_NEAR(hit->distance, 9, 1e-4f);
  EXPECT_FALSE(Down(12, 0)) << "where it would be unrotated";
  EXPECT_FALSE(Down(10, -3.1f));
  // A move of the parent carries it along, scale changes resize it.
  parent.SetPosition({0, 0, 0});
  EXPECT_TRUE(Down(0, -2));
  EXPECT_FALSE(Down(10, -2));
  // At scale 1 the centre moves to z = -1 and the top drops to 0.5, hence the distance of 9.5.
  parent.SetLocalScale({1, 1, 1});
  hit = Down(0, -1);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
}

TEST(Collider, LeavesTheWorldWhenDisabledDeactivatedOrDestroyed) {
  SceneHarness h(kStep);
  auto& o = h.Make("box");
  auto& box = AddBox(o);
  EXPECT_TRUE(box.InWorld());
  box.SetEnabled(false);
  EXPECT_FALSE(box.InWorld());
  EXPECT_FALSE(Down(0, 0));
  box.SetEnabled(true);
  EXPECT_TRUE(Down(0, 0));
  o.SetActive(false);
  EXPECT_FALSE(box.InWorld());
  o.SetActive(true);
  EXPECT_TRUE(box.InWorld());
  Destroy(o);
  h.Step();
  EXPECT_FALSE(Down(0, 0));
  EXPECT_EQ(h.world().System<PhysicsSystem>()->ColliderCount(), 0u);
}

TEST(Collider, InAWorldWithoutPhysicsItIsInert) {
  // A plain world has no physics system here, so adding a collider and stepping must both work
  // without one.
  World bare;
  auto& o = bare.CreateObject("box");
  auto& box = AddBox(o);
  EXPECT_FALSE(box.InWorld());
  bare.Step(kStep);
}

}  // namespace
}  // namespace platform::testing
