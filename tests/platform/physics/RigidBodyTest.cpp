#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestKit.h"
#include "platform/core/Mathf.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace platform::testing {
namespace {

TEST(RigidBody, LootSizedBoxFallsToRestOnTheGroundAndSleeps) {
  SceneHarness h(kStep);
  MakeGround(h);
  auto& loot = h.Make("loot");
  loot.SetPosition({1, 2, -1});
  loot.SetEulerAngles({0, 30, 0});
  AddBox(loot, {0.3f, 0.3f, 0.3f});
  auto& rb = loot.Add<RigidBody>();
  // A trigger on a child rides along.
  auto& marker = h.Make("marker", &loot);
  marker.SetLocalPosition({0, 1, 0});
  AddSphere(marker, 0.1f, true);
  h.StepSeconds(3);
  EXPECT_NEAR(loot.Position().y, 0.15f, 0.02f);
  EXPECT_NEAR(loot.Position().x, 1, 0.02f);
  EXPECT_NEAR(loot.Position().z, -1, 0.02f);
  EXPECT_LT(rb.Velocity().Magnitude(), 0.05f);
  EXPECT_LT(Quaternion::Angle(loot.Rotation(), Quaternion::Euler(0, 30, 0)), 2.0f) << "lands flat, as it fell";
  auto hit = Physics::CastRay({1, 10, -1}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->Owner(), &marker);
  // The box rests at half its size, 0.15; the marker's centre is 1 above that and its radius adds
  // 0.1, giving 1.25.
  EXPECT_NEAR(hit->point.y, 1.25f, 0.03f);
  // Coming to rest and falling asleep are checked apart, so the body gets more time before the
  // second.
  h.StepSeconds(3);
  EXPECT_TRUE(rb.IsSleeping());
}

// A body that has come to rest sleeps within a fraction of a second (a field of dropped
// loot stops costing soon after it lands), and one still sliding stays awake.
TEST(RigidBody, ABodyAtRestSleepsSoonAndOneSlidingStaysAwake) {
  SceneHarness h(kStep);
  MakeGround(h);
  auto& resting = h.Make("resting");
  resting.SetPosition({0, 0.3f, 0});
  AddBox(resting, {0.3f, 0.14f, 0.3f});
  auto& rest = resting.Add<RigidBody>();
  auto& sliding = h.Make("sliding");
  sliding.SetPosition({0, 0.07f, 5});
  AddBox(sliding, {0.3f, 0.14f, 0.3f});
  auto& slide = sliding.Add<RigidBody>();
  slide.SetVelocity({0, 0, 4});
  h.StepSeconds(0.4f);
  EXPECT_FALSE(slide.IsSleeping()) << "still faster than the sleeping speed";
  EXPECT_GT(slide.Velocity().z, 0.8f);
  h.StepSeconds(0.6f);
  EXPECT_TRUE(rest.IsSleeping());
  EXPECT_NEAR(resting.Position().y, 0.07f, 0.01f);
  h.StepSeconds(0.6f);
  EXPECT_TRUE(slide.IsSleeping()) << "once it has stopped";
  EXPECT_GT(sliding.Position().z, 6.0f);
}

// A kinematic body resting on the ground that turns dynamic stands on the ground from its
// first step (the body keeps its place in the world; its new pairs are found at once),
// and a dynamic body that turns kinematic no longer touches what it lay on.
TEST(RigidBody, TurningDynamicOnTheGroundStandsOnItAtOnce) {
  SceneHarness h(kStep);
  MakeGround(h);
  auto& o = h.Make("piece");
  o.SetPosition({0, 0.15f, 0});
  AddBox(o, {0.3f, 0.3f, 0.3f});
  auto& rb = o.Add<RigidBody>();
  rb.SetKinematic(true);
  h.Step(5);
  rb.SetUseGravity(true);
  rb.SetKinematic(false);
  for (int i = 0; i < 10; ++i) {
    h.Step();
    EXPECT_GT(o.Position().y, 0.145f) << "step " << i;
  }
  h.StepSeconds(1);
  EXPECT_NEAR(o.Position().y, 0.15f, 0.01f);
  rb.SetKinematic(true);
  o.SetPosition({0, 0.1f, 0});  // into the ground: a kinematic body is not pushed out
  h.Step(10);
  EXPECT_NEAR(o.Position().y, 0.1f, 1e-5f);
}

TEST(RigidBody, ImpulseForceAndTorqueChangeVelocityByMass) {
  SceneHarness h(kStep);
  auto& o = h.Make("body");
  AddSphere(o);
  auto& rb = o.Add<RigidBody>();
  rb.SetUseGravity(false);
  rb.SetMass(2);
  // Without drag the spin keeps its rate, which the turn measured further down relies on.
  rb.SetAngularDrag(0);
  h.Step();
  rb.AddForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f) << "an impulse acts at once, divided by the mass";
  rb.AddForce({0, 0, 10});  // a force acts over one step: 10 / 2 * 0.02
  h.Step();
  EXPECT_NEAR(rb.Velocity().z, 0.1f, 1e-4f);
  h.Step();
  EXPECT_NEAR(rb.Velocity().z, 0.1f, 1e-4f) << "forces do not carry over to the next step";
  // With the two steps already taken this makes 50 steps, or one second at speed 1.
  h.Step(48);
  EXPECT_NEAR(o.Position().x, 1.0f, 0.01f);

  rb.AddTorque({0, 3, 0}, ForceMode::Impulse);
  Vector3 w = rb.AngularVelocity();
  EXPECT_GT(w.y, 0.1f);
  EXPECT_NEAR(w.x, 0, 1e-5f);
  EXPECT_NEAR(w.z, 0, 1e-5f);
  float yaw = o.EulerAngles().y;
  h.Step(5);
  // Five steps last 0.1 s, and 57.29578 turns radians into degrees. DeltaAngle keeps the
  // difference right if the yaw wraps past 360.
  EXPECT_NEAR(Mathf::DeltaAngle(yaw, o.EulerAngles().y), w.y * 0.1f * 57.29578f, 0.5f);

  // The spin is cleared first, so that a zero reading afterwards shows the torque was ignored.
  rb.SetAngularVelocity({});
  rb.SetFreezeRotation(true);
  rb.AddTorque({5, 5, 5}, ForceMode::Impulse);
  EXPECT_EQ(rb.AngularVelocity(), Vector3::Zero());
}

TEST(RigidBody, KinematicFollowsItsObjectThenFallsOnceDynamic) {
  SceneHarness h(kStep);
  MakeGround(h);
  auto& o = h.Make("piece");
  o.SetPosition({0, 2, 0});
  AddBox(o, {0.3f, 0.3f, 0.3f});
  auto& rb = o.Add<RigidBody>();
  rb.SetKinematic(true);  // gravity stays on: a kinematic body ignores it
  h.Step(10);
  EXPECT_EQ(o.Position(), Vector3(0, 2, 0));
  o.SetPosition({5, 3, 0});
  // The cast sees the new place before any step: 3 plus half the box's height is 3.15.
  auto hit = Physics::CastRay({5, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 3.15f, 1e-3f);
  // Forces do nothing to a kinematic body.
  rb.AddForce({0, 100, 0}, ForceMode::Impulse);
  h.Step();
  EXPECT_NEAR(o.Position().y, 3, 1e-5f);

  rb.SetKinematic(false);
  rb.SetVelocity({1, 0, 0});
  // Ten steps at speed 1 add 0.2 to x, while gravity, which was left on, begins to pull the piece
  // down.
  h.Step(10);
  EXPECT_NEAR(o.Position().x, 5.2f, 0.01f);
  EXPECT_LT(o.Position().y, 2.9f);
  h.StepSeconds(3);
  EXPECT_NEAR(o.Position().y, 0.15f, 0.02f);
  // And back: kinematic again, it hangs where code puts it.
  rb.SetKinematic(true);
  o.SetPosition({0, 5, 0});
  h.Step(10);
  EXPECT_NEAR(o.Position().y, 5, 1e-5f);
}

TEST(RigidBody, DisabledBodyStandsStillAndKeepsItsVelocity) {
  SceneHarness h(kStep);
  auto& o = h.Make("body");
  AddSphere(o);
  auto& rb = o.Add<RigidBody>();
  rb.SetUseGravity(false);
  rb.SetVelocity({1, 0, 0});
  h.Step(10);
  EXPECT_NEAR(o.Position().x, 0.2f, 1e-3f);
  rb.SetEnabled(false);
  h.Step(10);
  EXPECT_NEAR(o.Position().x, 0.2f, 1e-3f);
  // The velocity is kept, not cleared, so switching the body on again carries it another 0.2
  // without a new push.
  EXPECT_EQ(rb.Velocity(), Vector3(1, 0, 0));
  rb.SetEnabled(true);
  h.Step(10);
  EXPECT_NEAR(o.Position().x, 0.4f, 1e-3f);
}

TEST(RigidBody, CodeMovingADynamicBodyTeleportsIt) {
  SceneHarness h(kStep);
  auto& o = h.Make("body");
  AddSphere(o);
  auto& rb = o.Add<RigidBody>();
  // Builds up falling speed, so the check below can tell that the teleport did not reset it.
  h.Step(10);
  o.SetPosition({0, 50, 0});
  h.Step();
  EXPECT_GT(o.Position().y, 49.0f);
  EXPECT_LT(rb.Velocity().y, -1.0f) << "the fall goes on from there";
}

TEST(RigidBody, EachSolidColliderOfABodyIsItsOwnCollider) {
  Journal j;
  SceneHarness h(kStep);
  auto& o = h.Make("body");
  auto& left = AddBox(o);
  left.center = {-2, 0, 0};
  auto& right = AddBox(o);
  right.center = {2, 0, 0};
  AddKinematic(o);
  auto& trigger = h.Make("trigger");
  trigger.SetPosition({2, 0, 0});
  // With a radius of 0.6 around x = 2 the trigger reaches the right box alone; the left one ends
  // at x = -1.5.
  AddSphere(trigger, 0.6f, true);
  Collider* entered = nullptr;
  trigger.Add<ContactLog>(&j).onEnter = [&](Collider& c) { entered = &c; };
  h.Step();
  EXPECT_EQ(entered, &right);
  // One enter, because contacts are counted per collider and only one of the two overlaps.
  EXPECT_EQ(Count(j, "trigger:Enter:body"), 1);
  auto hit = Physics::CastRay({-2, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &left);
  // Switching one part off leaves the other in the body.
  right.SetEnabled(false);
  // No step has run since the collider was switched off, so the leave was reported from within
  // SetEnabled.
  EXPECT_EQ(Count(j, "trigger:Leave:body"), 1);
  // Triggers are ignored because the trigger sphere still sits at x = 2 and would answer the ray
  // in place of the missing box.
  auto solid = [](float x) {
    return Physics::CastRay({x, 10, 0}, {0, -1, 0}, Physics::kUnlimited, Physics::kAllLayers, Physics::Triggers::Ignore);
  };
  EXPECT_FALSE(solid(2).has_value());
  EXPECT_TRUE(solid(-2).has_value());
}

}  // namespace
}  // namespace platform::testing
