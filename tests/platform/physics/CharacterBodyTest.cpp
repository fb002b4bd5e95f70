/*
 * Drives a character body with direct Move calls against walls, corners, triggers and ground, then
 * compares where it ends up with what its behaviours were told. Hits on solids are delivered
 * inside Move, while trigger contacts need a world step, so some tests step and others do not. Two
 * tests let the hit handler change the world during delivery, by destroying the wall or unloading
 * the scene. The last two look at the body from outside, as something to land on and as the mover
 * of its child colliders.
 */
#include "platform/physics/CharacterBody.h"

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace platform::testing {
namespace {

// A body of radius 0.5 at the origin, upright; a wall whose face is the plane x = 1.5.
struct WallFixture {
  // Members are initialised in declaration order: the harness must exist before the objects made
  // from it, and the journal before the log that keeps its address.
  Journal j;
  SceneHarness h{kStep};
  SceneObject& wall = h.Make("wall");
  BoxCollider& wallBox = AddBox(wall, {1, 4, 40});
  SceneObject& vehicle = h.Make("vehicle");
  CharacterBody& body = vehicle.Add<CharacterBody>();
  ContactLog& log = vehicle.Add<ContactLog>(&j);
  WallFixture() { wall.SetPosition({2, 0, 0}); }
};

TEST(CharacterBody, SlidesAlongAWallAndReportsItOncePerMove) {
  WallFixture f;
  Vector3 moved = f.body.Move({2, 0, 2});
  Vector3 p = f.vehicle.Position();
  // Stopped a skin short of the wall (measured along the move), the rest slid along it.
  EXPECT_GT(p.x, 0.98f);
  // Contact would be at x = 1.5 - 0.5 = 1.0, so staying below it proves that a gap is kept.
  EXPECT_LT(p.x, 1.0f);
  EXPECT_NEAR(p.z, 2.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
  EXPECT_EQ(moved.x, p.x);
  ASSERT_EQ(f.log.hits.size(), 1u);
  const BodyHit& hit = f.log.hits[0];
  EXPECT_EQ(hit.collider, &f.wallBox);
  EXPECT_EQ(hit.body, &f.body);
  EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-2f);
  EXPECT_NEAR(hit.moveDirection.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(hit.moveDirection.z, 0.7071f, 1e-3f);

  // Each diagonal push meets the wall again and is reported again, giving 1 + 3 = 4 hits, while z
  // still gains its full 1 per move: 2 + 3 = 5.
  for (int i = 0; i < 3; ++i) f.body.Move({1, 0, 1});
  EXPECT_EQ(Count(f.j, "vehicle:Hit:wall"), 4);
  EXPECT_NEAR(f.vehicle.Position().z, 5.0f, 1e-2f);
  EXPECT_LT(f.vehicle.Position().x, 1.0f);

  // Neither move presses into the wall, so the hit count stays at 4 even though the body starts
  // right beside it. Only the first changes z, from 5 to 6.
  f.body.Move({0, 0, 1});  // along the wall
  f.body.Move({-1, 0, 0});  // away from it
  EXPECT_EQ(Count(f.j, "vehicle:Hit:wall"), 4);
  EXPECT_NEAR(f.vehicle.Position().z, 6.0f, 1e-2f);
}

TEST(CharacterBody, CornerHoldsItAndEachWallIsReportedOnce) {
  WallFixture f;
  auto& back = f.h.Make("back");
  back.SetPosition({0, 0, 2});
  AddBox(back, {40, 4, 1});  // face at z = 1.5
  // The move is steeper in z, so the back wall comes first: z reaches 1 after a fifth of the way,
  // when x is only 0.6. The rest slides along x into the other wall, which fixes the order of the
  // two reports.
  f.body.Move({3, 0, 5});
  Vector3 p = f.vehicle.Position();
  EXPECT_LT(p.x, 1.0f);
  EXPECT_LT(p.z, 1.0f);
  EXPECT_GT(p.x, 0.9f);
  EXPECT_GT(p.z, 0.9f);
  EXPECT_EQ(f.j, (Journal{"vehicle:Hit:back", "vehicle:Hit:wall"}));
}

struct BlockCase {
  const char* name;
  bool trigger;
};
class CharacterBodyBlocking : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CharacterBodyBlocking, SolidsBlockTriggersOnlyReport) {
  bool trigger = GetParam().trigger;
  Journal j;
  SceneHarness h(kStep);
  auto& gate = h.Make("gate");
  gate.SetPosition({3, 0, 0});
  AddBox(gate, {2, 4, 4}, trigger);  // spans x 2..4
  gate.Add<ContactLog>(&j);
  auto& vehicle = h.Make("vehicle");
  auto& body = vehicle.Add<CharacterBody>();
  vehicle.Add<ContactLog>(&j);
  body.Move({3, 0, 0});
  // Trigger contacts are found by the step, not by Move. In the solid case the step must add
  // nothing to the hit already journaled.
  h.Step();
  if (trigger) {
    EXPECT_EQ(vehicle.Position().x, 3.0f);
    // The body enters triggers like any moving collider.
    EXPECT_EQ(Count(j, "vehicle:Enter:gate"), 1);
    EXPECT_EQ(Count(j, "gate:Enter:vehicle"), 1);
    // Two entries in all means that passing through the trigger gave no Hit report.
    EXPECT_EQ(j.size(), 2u);
  } else {
    // The near face at 2, less the radius 0.5 and a skin of 0.01, gives 1.49.
    EXPECT_NEAR(vehicle.Position().x, 1.49f, 1e-3f);
    EXPECT_EQ(j, (Journal{"vehicle:Hit:gate"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CharacterBodyBlocking,
                         ::testing::Values(BlockCase{"Solid", false}, BlockCase{"Trigger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterBody, GlidesOverTheGroundItStandsOnAndStopsOnItFromAbove) {
  Journal j;
  SceneHarness h(kStep);
  MakeGround(h);
  auto& vehicle = h.Make("vehicle");
  vehicle.SetPosition({0, 0.98f, 0});  // capsule slightly sunk into the ground
  auto& body = vehicle.Add<CharacterBody>();
  vehicle.Add<ContactLog>(&j);
  // The overlap of 0.02 with the ground must neither block nor shorten a level move, nor count as
  // a hit.
  EXPECT_EQ(body.Move({3, 0, 0}), Vector3(3, 0, 0));
  EXPECT_TRUE(j.empty());
  vehicle.SetPosition({0, 3, 0});
  body.Move({0, -5, 0});
  // Half the height is 1, and the skin keeps the body another 0.01 above the ground.
  EXPECT_NEAR(vehicle.Position().y, 1.01f, 2e-3f);
  EXPECT_EQ(j, (Journal{"vehicle:Hit:ground"}));
}

TEST(CharacterBody, OutOfTheWorldItDoesNotMove) {
  SceneHarness h(kStep);
  auto& vehicle = h.Make("vehicle");
  auto& body = vehicle.Add<CharacterBody>();
  body.SetEnabled(false);
  // The return value is the distance really moved, so a disabled body gives zero.
  EXPECT_EQ(body.Move({1, 0, 0}), Vector3::Zero());
  EXPECT_EQ(vehicle.Position(), Vector3::Zero());
}

TEST(CharacterBody, HitHandlerMayRemoveWhatItHitAndMoveAgain) {
  WallFixture f;
  struct Breaker : Behaviour {
    CharacterBody* body = nullptr;
    int calls = 0;
    void OnBodyHit(const BodyHit& hit) override {
      ++calls;
      // The wall is switched off before the nested Move, which then runs its full length and hits
      // nothing, so the handler is not entered again. The body stopped at 0.99 and ends at 0.99 +
      // 1 = 1.99.
      hit.collider->SetEnabled(false);
      Destroy(hit.collider->Owner());
      body->Move({1, 0, 0});
    }
  };
  auto& breaker = f.vehicle.Add<Breaker>();
  breaker.body = &f.body;
  f.body.Move({2, 0, 0});
  EXPECT_EQ(breaker.calls, 1);
  EXPECT_NEAR(f.vehicle.Position().x, 1.99f, 2e-3f);
  f.h.Step();
  EXPECT_EQ(f.h.world().FindByPath("wall"), nullptr);
}

// A hit handler that unloads the scene frees the body's object under the report loop.
TEST(CharacterBody, HitHandlerMayUnloadTheScene) {
  SceneHarness h(kStep);
  AddBox(h.Make("wall"), {1, 4, 40}).Owner().SetPosition({2, 0, 0});
  auto& vehicle = h.Make("vehicle");
  auto& body = vehicle.Add<CharacterBody>();
  struct Unloader : Behaviour {
    // The counter lives in the test because the unload frees this behaviour, and a count kept in
    // it could not be read afterwards. For the same reason it is raised before the unload.
    int* calls = nullptr;
    void OnBodyHit(const BodyHit&) override {
      ++*calls;
      GetWorld().UnloadScene();
    }
  };
  int calls = 0;
  vehicle.Add<Unloader>().calls = &calls;
  // A second listener on the same object shows that delivery stops once the first has unloaded the
  // scene: the count stays at 1.
  vehicle.Add<Unloader>().calls = &calls;
  body.Move({2, 0, 0});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(h.world().FindByPath("vehicle"), nullptr);
  h.Step();
}

TEST(CharacterBody, RigidBodiesLandOnIt) {
  SceneHarness h(kStep);
  auto& vehicle = h.Make("vehicle");
  vehicle.SetPosition({0, 1, 0});
  vehicle.Add<CharacterBody>();  // top at y = 2
  auto& ball = h.Make("ball");
  ball.SetPosition({0, 4, 0});
  AddSphere(ball, 0.25f);
  ball.Add<RigidBody>();
  h.StepSeconds(2);
  // The ball rests with its centre one radius above the top: 2 + 0.25.
  EXPECT_NEAR(ball.Position().y, 2.25f, 0.03f);
}

TEST(CharacterBody, SwitchedOffItLeavesTheWorldAndItsChildrenNoLongerMove) {
  Journal j;
  SceneHarness h(kStep);
  auto& grass = h.Make("grass");
  AddBox(grass, {10, 1, 10});
  auto& vehicle = h.Make("vehicle");
  vehicle.SetPosition({0, 5, 0});
  auto& body = vehicle.Add<CharacterBody>();
  auto& cutter = h.Make("cutter", &vehicle);
  // The parent is at y = 5, so this puts the cutter at the world origin, inside the grass.
  cutter.SetLocalPosition({0, -5, 0});
  AddSphere(cutter, 1, true);
  cutter.Add<ContactLog>(&j);
  h.Step(2);
  EXPECT_EQ(j, (Journal{"cutter:Enter:grass", "cutter:Stay:grass"}));
  body.SetEnabled(false);
  // With the body off, the ray passes through where it stood and meets the cutter's top at y = 1,
  // above the grass at 0.5.
  EXPECT_EQ(&Physics::CastRay({0, 10, 0}, {0, -1, 0})->collider->Owner(), &cutter);
  h.Step();
  EXPECT_EQ(Count(j, "cutter:Leave:grass"), 1) << "two static colliders do not report";
  body.SetEnabled(true);
  h.Step();
  // The overlap never ended in space, but having a body again makes it a new contact with its own
  // enter.
  EXPECT_EQ(Count(j, "cutter:Enter:grass"), 2);
  EXPECT_EQ(&Physics::CastRay({0, 10, 0}, {0, -1, 0})->collider->Owner(), &vehicle);
}

}  // namespace
}  // namespace platform::testing
