#include "world/LootDrop.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Spawn.h"
#include "gamesupport/GameHarness.h"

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

}  // namespace
}  // namespace platform::testing
