#include "world/LootDrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Spawn.h"
#include "gamesupport/GameHarness.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

constexpr float kStep = 0.02f;

// A ground box under y = 0 and a loot piece spawned from the game's template at y = 0.
struct LootScene {
  explicit LootScene(GameHarness& h) {
    SceneObject& ground = h.Make("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {200, 1, 200};
    auto tpl = Template::Load("loot");
    piece = &Spawn(*tpl.Value(), {0, 0, 0}, tpl.Value()->Rotation()).Get<LootDrop>()->Owner();
    drop = piece->Get<LootDrop>();
  }
  SceneObject* piece;
  LootDrop* drop;
};

// Frames until the piece lands (a pop-out takes about a second).
int StepUntilLanded(GameHarness& h, LootDrop& drop) {
  int frames = 0;
  while (!drop.Landed() && frames < 500) {
    h.Step();
    ++frames;
  }
  return frames;
}

TEST(LootDrop, SetColorCoastTintsAndPrices) {
  GameHarness h(kStep);
  LootScene s(h);
  s.drop->SetColorCoast({0.1f, 0.7f, 0.2f, 1}, 3);
  EXPECT_EQ(s.drop->coastLoot, 3);
  EXPECT_EQ(s.drop->colotMat, Color(0.1f, 0.7f, 0.2f, 1));
  EXPECT_EQ(s.drop->mainMat->material.color, Color(0.1f, 0.7f, 0.2f, 1));
}

TEST(LootDrop, PopsOutDriftingTowardPlusZAndLandsOnTheWayDown) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    GameHarness h(kStep, seed);
    LootScene s(h);
    h.Step();  // first frame: the arc is set up, then one pop-out step runs
    Vector3 v = s.drop->PopVelocity();
    EXPECT_GE(v.y + 5 * kStep, 2.0f);
    EXPECT_LE(v.y + 5 * kStep, 3.0f);
    EXPECT_GE(v.x, -1.0f);
    EXPECT_LE(v.x, 1.0f);
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_GT(s.piece->Position().y, 0.0f);
    StepUntilLanded(h, *s.drop);
    ASSERT_TRUE(s.drop->Landed());
    EXPECT_LT(std::fabs(s.piece->Position().y), 0.25f);
    EXPECT_LT(s.drop->PopVelocity().y, 0.0f);
    auto* rb = s.piece->Get<RigidBody>();
    EXPECT_FALSE(rb->IsKinematic());
    EXPECT_TRUE(rb->UseGravity());
  }
}

TEST(LootDrop, BecomesCollectableAfterADelayAndExpiresUnlessItFlies) {
  GameHarness h(kStep);
  LootScene s(h);
  StepUntilLanded(h, *s.drop);
  h.StepSeconds(0.3f);
  EXPECT_NE(s.piece->Tag(), "Loot");
  h.StepSeconds(0.1f);
  EXPECT_EQ(s.piece->Tag(), "Loot");
  Ref<SceneObject> piece(s.piece);
  h.StepSeconds(59.4f);
  EXPECT_TRUE(piece);
  h.StepSeconds(0.3f);
  EXPECT_FALSE(piece) << "removed 60 s after landing";

  // A second piece that starts flying (with speed 0, so it never arrives) never expires.
  LootScene t(h);
  StepUntilLanded(h, *t.drop);
  SceneObject& slot = h.Make("slot");
  slot.SetPosition({0, 3, 0});
  t.drop->speed = 0;
  t.drop->target = &slot;
  Ref<SceneObject> flyer(t.piece);
  h.StepSeconds(70);
  ASSERT_TRUE(flyer);
  EXPECT_FALSE(t.piece->Get<BoxCollider>()->Enabled());
  EXPECT_TRUE(t.piece->Get<RigidBody>()->IsKinematic());
}

// A landing that depends on the frame length leaves pieces falling for ever: every piece
// must land at its spawn height and reach the bag whatever the frame time.
TEST(LootDrop, EveryPieceLandsAndIsTakenWhateverTheFrameTime) {
  for (float frame : {1.0f / 60.0f, 0.1f, 0.2f, 0.5f, 1.0f}) {
    SCOPED_TRACE(frame);
    GameHarness h(frame, 7);
    SceneObject& ground = h.Make("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {200, 1, 200};
    SceneObject& bagObject = h.Make("Bag");
    bagObject.SetPosition({0, 0.5f, 2});
    auto& reach = bagObject.Add<SphereCollider>();
    reach.isTrigger = true;
    reach.radius = 8;
    auto& bag = bagObject.Add<TakerLoot>();
    for (int i = 0; i < 6; ++i) bag.bagPos.emplace_back(h.Make("slot" + std::to_string(i), &bagObject));

    auto tpl = Template::Load("loot");
    std::vector<LootDrop*> drops;
    for (int i = 0; i < 60; ++i) {
      Vector3 at{static_cast<float>(i % 6) - 2.5f, 0, static_cast<float>(i / 6) * 0.4f - 2};
      drops.push_back(Spawn(*tpl.Value(), at, tpl.Value()->Rotation()).Get<LootDrop>());
    }
    std::vector<float> landedAt(drops.size(), 1e9f);
    for (int f = 0; f * frame < 20.0f && bag.listObjects.size() < drops.size(); ++f) {
      h.Step();
      for (size_t i = 0; i < drops.size(); ++i)
        if (drops[i]->Landed() && landedAt[i] > 1e8f) landedAt[i] = drops[i]->Owner().Position().y;
    }
    for (size_t i = 0; i < drops.size(); ++i) {
      ASSERT_TRUE(drops[i]->Landed()) << "piece " << i;
      EXPECT_LT(std::fabs(landedAt[i]), 0.25f) << "piece " << i << " lands at its spawn height";
    }
    EXPECT_EQ(bag.listObjects.size(), drops.size()) << "every piece reaches the bag";
  }
}

// Pieces released on one spot (a heap behind the mower) pass through each other and each
// comes to rest flat on the ground, asleep, instead of piling into one island of touching
// pieces that stays awake while any of them moves.
TEST(LootDrop, PiecesOnOneSpotRestOnTheGroundThroughEachOtherAndSleep) {
  GameHarness h(kStep, 3);
  SceneObject& ground = h.Make("Ground");
  ground.SetLayer(Layers::kGround);
  ground.SetPosition({0, -0.5f, 0});
  ground.Add<BoxCollider>().size = {200, 1, 200};
  auto tpl = Template::Load("loot");
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 8; ++i)
    pieces.push_back(&Spawn(*tpl.Value(), {0.02f * static_cast<float>(i), 0, 0}, tpl.Value()->Rotation()));
  EXPECT_FALSE(Physics::LayersCollide(Layers::kLoot, Layers::kLoot)) << "the template's own rule";
  EXPECT_TRUE(Physics::LayersCollide(Layers::kLoot, Layers::kGround));
  h.StepSeconds(4);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(pieces[i]->Get<LootDrop>()->Landed());
    EXPECT_NEAR(pieces[i]->Position().y, 0.07f, 0.02f) << "on the ground, not on another piece";
    EXPECT_TRUE(pieces[i]->Get<RigidBody>()->IsSleeping());
  }
}

// The pop-out falls no faster than 4 units per second, however far it has to fall.
TEST(LootDrop, ThePopOutsFallSpeedIsClampedAtFour) {
  GameHarness h(kStep);
  LootScene s(h);
  h.Step();
  s.piece->SetPosition({0, 30, 0});  // far above its landing height, with a long way down
  float fastest = 0;
  int frames = 0;
  while (!s.drop->Landed() && frames++ < 2000) {
    const float before = s.piece->Position().y;
    h.Step();
    if (!s.drop->Landed()) fastest = std::max(fastest, (before - s.piece->Position().y) / kStep);
  }
  ASSERT_TRUE(s.drop->Landed());
  EXPECT_NEAR(fastest, 4.0f + 5 * kStep, 1e-3f) << "at most one gravity step past the clamp";
  EXPECT_GE(s.drop->PopVelocity().y, -4.0f - 5 * kStep);
  EXPECT_GT(frames, static_cast<int>(30 / (4.1f * kStep))) << "a fall of 30 units takes over 7 s";
}

// A coin picked up at the edge of the vehicle's reach darts into the bag: a flight of a
// few frames reads as a coin flying to the bag, a slow one as something floating by.
TEST(LootDrop, AFlightFromTheEdgeOfTheBagsReachTakesAFifthOfASecond) {
  GameHarness h;
  auto loot = Template::Load("loot");
  auto vehicle = Template::Load("vehicle");
  ASSERT_TRUE(loot && vehicle);
  SceneObject& piece = Spawn(*loot.Value(), h.world());
  SceneObject& car = Spawn(*vehicle.Value(), h.world());
  auto* bag = car.FindInChildren<TakerLoot>();
  ASSERT_TRUE(bag);
  auto* reach = bag->Get<CapsuleCollider>();
  ASSERT_TRUE(reach);
  const float seconds = std::hypot(reach->radius, bag->Owner().LocalPosition().y) / piece.Get<LootDrop>()->speed;
  EXPECT_LE(seconds, 0.2f) << "a coin from the edge of the reach flies " << seconds << " s";
}

}  // namespace
}  // namespace platform::testing
