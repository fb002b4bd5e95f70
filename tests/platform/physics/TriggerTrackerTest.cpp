#include "platform/physics/TriggerTracker.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "PhysicsTestKit.h"

namespace platform::testing {
namespace {

// Only the reports received by `who`, in order.
Journal Of(const Journal& j, const std::string& who) {
  Journal out;
  for (const auto& e : j)
    if (e.rfind(who + ":", 0) == 0) out.push_back(e);
  return out;
}

struct SweepCase {
  const char* name;
  bool moverTrigger;
  bool moverHasBody;
  bool boxTrigger;
  bool reports;
};

class PhysicsTriggerSweep : public ::testing::TestWithParam<SweepCase> {};

// A sphere swept in steps of 0.45 along x across a unit box: it overlaps at x = -0.75,
// -0.3, 0.15 and 0.6 (|x| < 1), and only touches nothing at 1.05.
TEST_P(PhysicsTriggerSweep, EnterOnceStayEachStepLeaveOnce) {
  const SweepCase& c = GetParam();
  Journal j;
  SceneHarness h(kStep);
  auto& box = h.Make("box");
  AddBox(box, Vector3::One(), c.boxTrigger);
  box.Add<ContactLog>(&j);
  auto& mover = h.Make("mover");
  mover.SetPosition({-3, 0, 0});
  AddSphere(mover, 0.5f, c.moverTrigger);
  if (c.moverHasBody) AddKinematic(mover);
  mover.Add<ContactLog>(&j);
  for (int k = 0; k < 14; ++k) {
    mover.SetPosition({-3 + 0.45f * static_cast<float>(k), 0, 0});
    h.Step();
  }
  if (!c.reports) {
    EXPECT_TRUE(j.empty()) << j.front();
    return;
  }
  EXPECT_EQ(Of(j, "mover"), (Journal{"mover:Enter:box", "mover:Stay:box", "mover:Stay:box", "mover:Stay:box",
                                     "mover:Leave:box"}));
  EXPECT_EQ(Of(j, "box"),
            (Journal{"box:Enter:mover", "box:Stay:mover", "box:Stay:mover", "box:Stay:mover", "box:Leave:mover"}));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsTriggerSweep,
    ::testing::Values(SweepCase{"MovingTriggerStaticSolid", true, true, false, true},
                      SweepCase{"MovingSolidStaticTrigger", false, true, true, true},
                      SweepCase{"TwoTriggersOneMoving", true, true, true, true},
                      // Code moves it, but with no body on either side nothing reports.
                      SweepCase{"NoBodyEitherSide", true, false, false, false},
                      SweepCase{"TwoSolidsNoTrigger", false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// How a collider can stop being inside a trigger without moving.
enum class Ending { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider };
struct EndingCase {
  const char* name;
  Ending ending;
  bool moverHearsLeave;  // its own behaviours are still there to hear it
};

class PhysicsTriggerEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(PhysicsTriggerEnding, GivesExactlyOneLeaveAndNoMoreStays) {
  const EndingCase& c = GetParam();
  Journal j;
  SceneHarness h(kStep);
  auto& trigger = h.Make("trigger");
  AddBox(trigger, {2, 2, 2}, true);
  trigger.Add<ContactLog>(&j);
  auto& mover = h.Make("mover");
  auto& sphere = AddSphere(mover);
  AddKinematic(mover);
  mover.Add<ContactLog>(&j);
  h.Step(3);
  ASSERT_EQ(Count(j, "trigger:Enter:mover"), 1);
  ASSERT_EQ(Count(j, "trigger:Stay:mover"), 2);
  switch (c.ending) {
    case Ending::DisableCollider: sphere.SetEnabled(false); break;
    case Ending::DeactivateObject: mover.SetActive(false); break;
    case Ending::DestroyObject: Destroy(mover); break;
    case Ending::DestroyCollider: Destroy(sphere); break;
  }
  h.Step(3);
  EXPECT_EQ(Count(j, "trigger:Leave:mover"), 1);
  EXPECT_EQ(Count(j, "trigger:Stay:mover"), 2);
  EXPECT_EQ(Count(j, "trigger:Enter:mover"), 1);
  EXPECT_EQ(Count(j, "mover:Leave:trigger"), c.moverHearsLeave ? 1 : 0);
  EXPECT_EQ(h.world().System<PhysicsSystem>()->TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsTriggerEnding,
                         ::testing::Values(EndingCase{"DisableCollider", Ending::DisableCollider, true},
                                           EndingCase{"DeactivateObject", Ending::DeactivateObject, false},
                                           EndingCase{"DestroyObject", Ending::DestroyObject, false},
                                           EndingCase{"DestroyCollider", Ending::DestroyCollider, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsTriggers, DisablingReportsTheLeaveAtOnceAndEnablingEntersAgain) {
  Journal j;
  SceneHarness h(kStep);
  auto& trigger = h.Make("trigger");
  AddBox(trigger, {2, 2, 2}, true);
  trigger.Add<ContactLog>(&j);
  auto& mover = h.Make("mover");
  auto& sphere = AddSphere(mover);
  AddKinematic(mover);
  h.Step(2);
  j.clear();
  sphere.SetEnabled(false);
  EXPECT_EQ(j, (Journal{"trigger:Leave:mover"})) << "reported inside SetEnabled, while the collider exists";
  h.Step();
  sphere.SetEnabled(true);
  h.Step(2);
  EXPECT_EQ(j, (Journal{"trigger:Leave:mover", "trigger:Enter:mover", "trigger:Stay:mover"}));
}

TEST(PhysicsTriggers, OneMovingTriggerOverTwoOthersHearsBothEveryStep) {
  Journal j;
  SceneHarness h(kStep);
  for (const char* name : {"fieldA", "fieldB"}) {
    auto& f = h.Make(name);
    AddBox(f, {4, 1, 4}, true);
    f.Add<ContactLog>(&j);
  }
  auto& cutter = h.Make("cutter");
  cutter.Add<CharacterBody>();
  auto& volume = h.Make("volume", &cutter);
  AddSphere(volume, 1.0f, true);
  volume.Add<ContactLog>(&j);
  h.Step(3);
  for (const char* f : {"fieldA", "fieldB"}) {
    EXPECT_EQ(Count(j, std::string("volume:Enter:") + f), 1);
    EXPECT_EQ(Count(j, std::string("volume:Stay:") + f), 2);
    EXPECT_EQ(Count(j, std::string(f) + ":Enter:volume"), 1);
  }
  // The two static fields overlap each other but neither moves.
  EXPECT_EQ(Count(j, "fieldA:Enter:fieldB"), 0);
}

TEST(PhysicsTriggers, ChildOfACharacterBodyMovesWithItAndNeverMeetsItsOwnBody) {
  Journal j;
  SceneHarness h(kStep);
  auto& grass = h.Make("grass");
  grass.SetLayer(6);
  grass.SetPosition({5, 0, 0});
  AddBox(grass, {2, 1, 2});
  grass.Add<ContactLog>(&j);
  auto& vehicle = h.Make("vehicle");
  vehicle.Add<CharacterBody>().height = 1.0f;
  vehicle.Add<ContactLog>(&j);
  auto& cutter = h.Make("cutter", &vehicle);
  cutter.SetLocalPosition({0, 0, 0});
  auto& capsule = cutter.Add<CapsuleCollider>();
  capsule.isTrigger = true;
  capsule.radius = 1.5f;
  cutter.Add<ContactLog>(&j);
  h.Step(2);
  EXPECT_TRUE(j.empty()) << "the body and its own trigger do not report each other: " << j.front();
  vehicle.SetPosition({3, 0, 0});  // the cutter reaches x = 4.5, the grass starts at 4
  h.Step(2);
  EXPECT_EQ(Of(j, "grass"), (Journal{"grass:Enter:cutter", "grass:Stay:cutter"}));
  EXPECT_EQ(Of(j, "cutter"), (Journal{"cutter:Enter:grass", "cutter:Stay:grass"}));
  EXPECT_TRUE(Of(j, "vehicle").empty()) << "the body itself does not reach the grass";
}

TEST(PhysicsTriggers, OverlapIsTheShapesNotTheirBounds) {
  Journal j;
  SceneHarness h(kStep);
  auto& box = h.Make("box");
  AddBox(box);
  box.Add<ContactLog>(&j);
  auto& ball = h.Make("ball");
  AddSphere(ball, 0.5f, true);
  AddKinematic(ball);
  // Bounds overlap at the box's corner; the shapes are 0.07 apart.
  ball.SetPosition({0.9f, 0.9f, 0});
  h.Step(2);
  EXPECT_TRUE(j.empty());
  ball.SetPosition({0.8f, 0.8f, 0});  // 0.42 from the corner: inside
  h.Step();
  EXPECT_EQ(j, (Journal{"box:Enter:ball"}));
}

TEST(PhysicsTriggers, LayersThatDoNotCollideDoNotReport) {
  Journal j;
  SceneHarness h(kStep);
  auto& grass = h.Make("grass");
  grass.SetLayer(6);
  AddBox(grass, {2, 2, 2}, true);
  grass.Add<ContactLog>(&j);
  auto& mover = h.Make("mover");
  AddSphere(mover);
  AddKinematic(mover);
  h.Step();
  EXPECT_EQ(Count(j, "grass:Enter:mover"), 1);
  Physics::SetLayerCollision(0, 6, false);
  EXPECT_FALSE(Physics::LayersCollide(6, 0));
  h.Step(2);
  EXPECT_EQ(Count(j, "grass:Leave:mover"), 1);
  EXPECT_EQ(Count(j, "grass:Stay:mover"), 0);
  Physics::SetLayerCollision(6, 0, true);
  h.Step();
  EXPECT_EQ(Count(j, "grass:Enter:mover"), 2);
  // Moving to a layer that does not collide counts as leaving.
  Physics::SetLayerCollision(3, 6, false);
  mover.SetLayer(3);
  h.Step();
  EXPECT_EQ(Count(j, "grass:Leave:mover"), 2);
}

TEST(PhysicsTriggers, DestroyedInsideAHandlerGivesOneLeaveAtTheEndOfTheFrame) {
  Journal j;
  SceneHarness h(kStep);
  auto& trigger = h.Make("trigger");
  AddBox(trigger, {2, 2, 2}, true);
  auto& log = trigger.Add<ContactLog>(&j);
  log.onStay = [](Collider& other) { Destroy(other.Owner()); };
  auto& mover = h.Make("mover");
  AddSphere(mover);
  AddKinematic(mover);
  mover.Add<ContactLog>(&j);
  h.Step(4);
  EXPECT_EQ(Of(j, "trigger"), (Journal{"trigger:Enter:mover", "trigger:Stay:mover", "trigger:Leave:mover"}));
  // Its stay of that step may come before the trigger's; after the destruction, nothing.
  EXPECT_EQ(Count(j, "mover:Enter:trigger"), 1);
  EXPECT_LE(Count(j, "mover:Stay:trigger"), 1);
  EXPECT_EQ(Count(j, "mover:Leave:trigger"), 0) << "a dying object hears nothing more";
  EXPECT_EQ(h.world().FindByPath("mover"), nullptr);
}

TEST(PhysicsTriggers, ColliderDisabledInsideEnterHandlerLeavesInTheSameStep) {
  // The pick-up pattern: the trigger switches the other collider off as it enters.
  Journal j;
  SceneHarness h(kStep);
  auto& picker = h.Make("picker");
  AddSphere(picker, 1.0f, true);
  AddKinematic(picker);
  auto& log = picker.Add<ContactLog>(&j);
  log.onEnter = [](Collider& other) { other.SetEnabled(false); };
  auto& item = h.Make("item");
  auto& box = AddBox(item);
  item.Add<ContactLog>(&j);
  h.Step();
  EXPECT_FALSE(box.InWorld());
  // Each side hears a balanced enter and leave, and nothing after.
  EXPECT_EQ(Of(j, "picker"), (Journal{"picker:Enter:item", "picker:Leave:item"}));
  EXPECT_EQ(Of(j, "item"), (Journal{"item:Enter:picker", "item:Leave:picker"}));
  h.Step(2);
  EXPECT_EQ(j.size(), 4u);
}

TEST(PhysicsTriggers, HandlerThatDestroysBothSidesAtOnceLeavesNothingDangling) {
  // Scene unload from inside a report: every collider goes immediately, mid-delivery.
  Journal j;
  SceneHarness h(kStep);
  for (int i = 0; i < 3; ++i) {
    auto& t = h.Make("t" + std::to_string(i));
    AddBox(t, {2, 2, 2}, true);
    t.Add<ContactLog>(&j).onEnter = [&h](Collider&) { h.world().UnloadScene(); };
  }
  auto& mover = h.Make("mover");
  AddSphere(mover);
  AddKinematic(mover);
  h.Step(2);
  EXPECT_EQ(h.world().ObjectCount(), 0u);
  EXPECT_EQ(h.world().System<PhysicsSystem>()->ColliderCount(), 0u);
}

TEST(PhysicsTriggers, SceneUnloadInsideAHandlerKeepsTheKeptSideBalanced) {
  // Reports go out in creation order: near's enter first, then keeper's leave of old
  // (which has moved away), then keeper's enter of far. Near's handler unloads the scene,
  // in one case after switching far off and on (which queues far's leave behind its enter).
  for (bool toggleFarFirst : {false, true}) {
    SCOPED_TRACE(toggleFarFirst ? "far switched off and on first" : "unload only");
    Journal j;
    SceneHarness h(kStep);
    auto& near = h.Make("near");
    near.SetPosition({100, 0, 0});
    AddBox(near);
    auto& keeper = h.Make("keeper");
    AddSphere(keeper, 1.0f, true);
    AddKinematic(keeper);
    keeper.Add<ContactLog>(&j);
    h.world().KeepAcrossScenes(keeper);
    auto& old = h.Make("old");
    AddBox(old);
    auto& far = h.Make("far");
    far.SetPosition({100, 0, 0});
    auto& farBox = AddBox(far);
    near.Add<ContactLog>(&j).onEnter = [&](Collider&) {
      if (toggleFarFirst) farBox.SetEnabled(false), farBox.SetEnabled(true);
      h.world().UnloadScene();
    };
    h.Step();
    ASSERT_EQ(j, (Journal{"keeper:Enter:old"}));
    old.SetPosition({-100, 0, 0});
    near.SetPosition({0, 0, 0});
    far.SetPosition({0, 0, 0});
    h.Step(3);
    // The contact that ended is heard; the ones whose enter never reached it are not left.
    EXPECT_EQ(Of(j, "keeper"), (Journal{"keeper:Enter:old", "keeper:Leave:old"}));
    EXPECT_EQ(h.world().System<PhysicsSystem>()->TriggerPairCount(), 0u);
  }
}


// Loose loot lies in a field's static trigger for a minute and sleeps there: the pair is
// not measured while both sleep, yet the field must go on hearing the piece every step, a
// field moved by code must find it, and a moving trigger (a bag) must still catch it.
TEST(PhysicsTriggers, ASleepingBodyInAStaticTriggerStaysInsideAndIsFoundByMovingTriggers) {
  Journal j;
  SceneHarness h(kStep);
  MakeGround(h);
  auto& field = h.Make("field");
  field.SetPosition({0, 0.25f, 0});
  AddBox(field, {4, 0.5f, 4}, true);
  field.Add<ContactLog>(&j);
  auto& coin = h.Make("coin");
  coin.SetPosition({0.5f, 0.3f, 0});
  AddBox(coin, {0.3f, 0.14f, 0.3f});
  auto& rb = coin.Add<RigidBody>();
  h.StepSeconds(4);
  ASSERT_TRUE(rb.IsSleeping());
  j.clear();
  h.Step(20);
  EXPECT_EQ(j, Journal(20, "field:Stay:coin"));

  field.SetPosition({20, 0.25f, 0});
  h.Step(2);
  field.SetPosition({0, 0.25f, 0});
  h.Step(2);
  EXPECT_EQ(j.size() > 20 ? Journal(j.begin() + 20, j.end()) : Journal{},
            (Journal{"field:Leave:coin", "field:Enter:coin", "field:Stay:coin"}));

  j.clear();
  auto& bag = h.Make("bag");
  bag.SetPosition({-5, 0.3f, 0});
  AddSphere(bag, 0.5f, true);
  AddKinematic(bag);
  bag.Add<ContactLog>(&j);
  for (int k = 0; k < 12; ++k) {
    bag.SetPosition({-5 + 0.5f * static_cast<float>(k), 0.3f, 0});
    h.Step();
  }
  EXPECT_EQ(Count(Of(j, "bag"), "bag:Enter:coin"), 1);
  EXPECT_EQ(Count(Of(j, "bag"), "bag:Leave:coin"), 0);
  EXPECT_EQ(Count(j, "field:Leave:coin"), 0);
  EXPECT_NEAR(coin.Position().x, 0.5f, 0.05f) << "a trigger does not push";
}

}  // namespace
}  // namespace platform::testing
