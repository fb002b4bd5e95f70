// The physics world follows only what changed: these cases are the ways a change can
// reach a collider or body without the collider itself being touched (a moved or new
// ancestor, a query in between, a body out of the world while it has no solid part).
#include "platform/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/physics/Physics.h"

namespace platform::testing {
namespace {

// Where a ray straight down from high above (x, z) first hits on layer 0, or -1 for nothing.
float HitHeight(float x, float z) {
  auto hit = Physics::CastRay({x, 50, z}, {0, -1, 0}, 100, 1u);
  return hit ? hit->point.y : -1.0f;
}

TEST(BulletWorldSync, CollidersFollowEveryChangeOfTheirAncestors) {
  SceneHarness h(kStep);
  auto& oldParent = h.Make("old");
  auto& newParent = h.Make("new");
  newParent.SetPosition({20, 0, 0});
  auto& mid = h.Make("mid", &oldParent);
  auto& leaf = h.Make("leaf", &mid);
  AddBox(leaf);
  h.Step();
  EXPECT_NEAR(HitHeight(0, 0), 0.5f, 1e-3f);

  oldParent.SetPosition({0, 3, 0});  // two levels up
  h.Step();
  EXPECT_NEAR(HitHeight(0, 0), 3.5f, 1e-3f);

  mid.SetParent(&newParent, false);  // the subtree moves under another root
  h.Step();
  EXPECT_NEAR(HitHeight(20, 0), 0.5f, 1e-3f);
  EXPECT_LT(HitHeight(0, 0), 0.0f);
  oldParent.SetPosition({0, 9, 0});  // no longer above it
  newParent.SetPosition({20, 4, 0});
  h.Step();
  EXPECT_NEAR(HitHeight(20, 0), 4.5f, 1e-3f);
  EXPECT_LT(HitHeight(0, 0), 0.0f);

  newParent.SetLocalScale({1, 2, 1});  // scale reaches the shape too
  h.Step();
  EXPECT_NEAR(HitHeight(20, 0), 5.0f, 1e-3f);
}

// A query between the destruction and the step must not swallow the collider's leave.
TEST(BulletWorldSync, ADestroyedMemberSeenFirstByAQueryStillLeavesAtTheStep) {
  SceneHarness h(kStep);
  Journal journal;
  auto& zone = h.Make("zone");
  AddBox(zone, {4, 4, 4}, true);
  zone.Add<ContactLog>(&journal);
  auto& piece = h.Make("piece");
  AddBox(piece, {0.5f, 0.5f, 0.5f});
  AddKinematic(piece);
  h.Step(3);
  ASSERT_EQ(Count(journal, "zone:Enter:piece"), 1);
  Destroy(piece);
  HitHeight(0, 0);  // a query syncs first
  journal.clear();
  h.Step(3);
  EXPECT_EQ(Count(journal, "zone:Leave:piece"), 1);
  EXPECT_EQ(Count(journal, "zone:Stay:piece"), 0);
}

// A kinematic body whose only collider is off is out of the Bullet world (so carrying
// thousands costs nothing); it must come back where its object is by then.
TEST(BulletWorldSync, ABodyWithItsColliderOffComesBackWhereItsObjectIs) {
  SceneHarness h(kStep);
  Journal journal;
  auto& zone = h.Make("zone");
  zone.SetPosition({10, 0, 0});
  zone.SetLayer(2);  // out of the rays' way
  AddBox(zone, {2, 2, 2}, true);
  zone.Add<ContactLog>(&journal);
  auto& carrier = h.Make("carrier");
  auto& piece = h.Make("piece", &carrier);
  auto& box = AddBox(piece, {0.5f, 0.5f, 0.5f});
  AddKinematic(piece);
  h.Step();
  EXPECT_NEAR(HitHeight(0, 0), 0.25f, 1e-3f);

  box.SetEnabled(false);
  for (int i = 1; i <= 10; ++i) {
    carrier.SetPosition({static_cast<float>(i), 0, 0});
    h.Step();
  }
  EXPECT_LT(HitHeight(0, 0), 0.0f);
  EXPECT_TRUE(journal.empty()) << "nothing to report while the collider is off";

  box.SetEnabled(true);
  h.Step();
  EXPECT_NEAR(HitHeight(10, 0), 0.25f, 1e-3f);
  EXPECT_LT(HitHeight(0, 0), 0.0f);
  EXPECT_EQ(Count(journal, "zone:Enter:piece"), 1) << "it is in the zone where it came back";
}

TEST(BulletWorldSync, AResizedTriggerTakesEffectAtTheNextStep) {
  SceneHarness h(kStep);
  Journal journal;
  auto& bag = h.Make("bag");
  auto& sphere = AddSphere(bag, 1, true);
  AddKinematic(bag);
  bag.Add<ContactLog>(&journal);
  auto& piece = h.Make("piece");
  piece.SetPosition({2.5f, 0, 0});
  AddBox(piece, {0.2f, 0.2f, 0.2f});
  h.Step(2);
  EXPECT_EQ(Count(journal, "bag:Enter:piece"), 0);
  sphere.radius = 3;  // a plain field, as the loot bag's boost widens it
  h.Step();
  EXPECT_EQ(Count(journal, "bag:Enter:piece"), 1);
}

}  // namespace
}  // namespace platform::testing
