// Breakable wall pieces: one payment and one "+5" per piece whatever broke it, the break
// impulse and spin, lying, sinking to y = -4 and going 13 s after the break; the wall
// template of 8 pieces pays 40 once.
#include "world/WallScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/ui/Text.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"
#include "world/LootCoast.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame
const Vector3 kAway{0, 0.5f, -20};

// The balance (a disabled manager: only AddMoney runs), a ground to land on and a
// trigger that the test moves onto pieces, as the vehicle's cutting volume would come.
struct WallScene {
  explicit WallScene(GameHarness& harness) : h(harness) {
    SceneObject& ui = h.Make("UI");
    manager = &ui.Add<UIManager>();
    manager->SetEnabled(false);
    SceneObject& ground = h.Make("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {60, 1, 60};
    toucher = &h.Make("Toucher");
    toucher->SetPosition(kAway);
    auto& volume = toucher->Add<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {0.6f, 0.6f, 0.6f};
  }

  // A 1 m cube piece resting on the ground at `p`.
  WallScript& MakePiece(Vector3 p, float mass = 1) {
    SceneObject& o = h.Make("Piece");
    o.SetPosition(p);
    o.Add<BoxCollider>().size = {1, 1, 1};
    o.Add<RigidBody>().SetMass(mass);
    o.Add<AudioSource>().SetClip(ClipLibrary::Get("wall_break"));
    auto& piece = o.Add<WallScript>();
    piece.textCoast.value = Template::Load("price_text").Value();
    return piece;
  }

  void TouchAt(Vector3 p) {
    toucher->SetPosition(p);
    h.Step();
  }
  void Withdraw() { TouchAt(kAway); }
  int Balance() const { return manager->countMoney; }
  std::vector<LootCoast*> Prices() { return h.world().FindAll<LootCoast>(); }

  GameHarness& h;
  UIManager* manager;
  SceneObject* toucher;
};

TEST(WallScript, StandsStillUntilTouchedThenPaysFiveWithAGreenPriceOnce) {
  enum class Touch { TriggerReachesPiece, CuttingVolumeReachesPiece, SolidEntersPiecesTrigger };
  struct Case {
    const char* name;
    Touch touch;
  };
  for (auto c : {Case{"an untagged trigger reaches the piece", Touch::TriggerReachesPiece},
                 Case{"the cutting volume reaches the piece", Touch::CuttingVolumeReachesPiece},
                 Case{"a solid collider enters the piece's own trigger", Touch::SolidEntersPiecesTrigger}}) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    WallScene s(h);
    const Vector3 at{0, 0.5f, 0};
    WallScript& piece = s.MakePiece(at);
    if (c.touch == Touch::CuttingVolumeReachesPiece) s.toucher->SetTag("Cutter");
    if (c.touch == Touch::SolidEntersPiecesTrigger) {
      auto& own = piece.Owner().Add<BoxCollider>();
      own.isTrigger = true;
      // Clear of the ground, which it would otherwise touch at once.
      own.size = {1.4f, 0.8f, 1.4f};
      own.center = {0, 0.2f, 0};
      s.toucher->Get<BoxCollider>()->isTrigger = false;
    }
    Ref<SceneObject> o(piece.Owner());
    h.StepSeconds(1);
    ASSERT_TRUE(piece.rb);
    EXPECT_TRUE(piece.rb->IsKinematic());
    EXPECT_FALSE(piece.rb->UseGravity());
    EXPECT_EQ(o->Position(), at) << "the wall stands still";
    EXPECT_EQ(s.Balance(), 0);

    s.TouchAt({0.7f, 0.5f, 0});
    EXPECT_TRUE(piece.startAnim);
    EXPECT_EQ(s.Balance(), 5);
    auto prices = s.Prices();
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices[0]->text->GetText(), "+5");
    EXPECT_EQ(prices[0]->text->color, Color(0, 0.96f, 0.56f, 1));
    // Spawned at the piece; the text then drifts up to 1 sideways and rises by itself.
    Vector3 shown = prices[0]->Owner().Position();
    EXPECT_LE(std::abs(shown.x - at.x), 1.0f);
    EXPECT_FLOAT_EQ(shown.z, at.z);
    EXPECT_GE(shown.y, at.y);
    EXPECT_LT(shown.y, at.y + 0.5f);
    EXPECT_EQ(prices[0]->Owner().Rotation(), Quaternion::Identity());
    EXPECT_TRUE(piece.destroySound->IsPlaying());
    EXPECT_FALSE(piece.rb->IsKinematic());
    EXPECT_TRUE(piece.rb->UseGravity());

    // Staying, leaving and coming back to the piece wherever it flew pays nothing more.
    for (int i = 0; i < 5; ++i) s.TouchAt(o->Position());
    s.Withdraw();
    s.TouchAt(o->Position());
    s.Withdraw();
    s.TouchAt(o->Position());
    EXPECT_EQ(s.Balance(), 5);
    EXPECT_EQ(s.Prices().size(), 1u) << "one price text per piece";
  }
}

TEST(WallScript, TheBreakThrowsThePieceUpThreeToSixWithAFixedPushOfOneAlongZ) {
  float lowestY = 10, highestY = 0, lowestX = 10, highestX = -10;
  float largestSpinY = 0, largestSpinXZ = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    GameHarness h(kFrame, seed);
    WallScene s(h);
    // Heavy enough that the spin stays under the tumble limit, so the torque shows whole.
    const float mass = 500;
    WallScript& piece = s.MakePiece({0, 0.5f, 0}, mass);
    h.Step();
    Vector3 v = piece.velocity;
    EXPECT_GE(v.y, 3.0f);
    EXPECT_LE(v.y, 6.0f);
    EXPECT_GE(v.x, -1.0f);
    EXPECT_LE(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    lowestY = std::min(lowestY, v.y), highestY = std::max(highestY, v.y);
    lowestX = std::min(lowestX, v.x), highestX = std::max(highestX, v.x);

    s.TouchAt({0.7f, 0.5f, 0});
    ASSERT_TRUE(piece.startAnim);
    // An impulse: the velocity it gives is the impulse over the mass.
    Vector3 got = piece.rb->Velocity();
    EXPECT_NEAR(got.x, v.x / mass, 1e-6f);
    EXPECT_NEAR(got.y, v.y / mass, 1e-6f);
    EXPECT_NEAR(got.z, v.z / mass, 1e-6f);
    // A torque impulse (x 0..360, y 0..10, z 0..360) on a cube of inertia m/6 about
    // every axis; the shape margin makes the inertia a little larger.
    Vector3 torque = piece.rb->AngularVelocity() * (mass / 6.0f);
    EXPECT_GE(torque.x, 0.0f);
    EXPECT_LE(torque.x, 360.0f * 1.02f);
    EXPECT_GE(torque.y, 0.0f);
    EXPECT_LE(torque.y, 10.0f * 1.02f);
    EXPECT_GE(torque.z, 0.0f);
    EXPECT_LE(torque.z, 360.0f * 1.02f);
    largestSpinY = std::max(largestSpinY, torque.y);
    largestSpinXZ = std::max({largestSpinXZ, torque.x, torque.z});
  }
  // The draws cover their ranges rather than sitting at one end.
  EXPECT_LT(lowestY, 3.5f);
  EXPECT_GT(highestY, 5.5f);
  EXPECT_LT(lowestX, -0.5f);
  EXPECT_GT(highestX, 0.5f);
  EXPECT_GT(largestSpinY, 5.0f);
  EXPECT_GT(largestSpinXZ, 200.0f);
}

TEST(WallScript, DebrisLiesThreeSecondsSinksToMinusFourAndIsGoneThirteenSecondsAfterTheBreak) {
  GameHarness h(kFrame);
  WallScene s(h);
  WallScript& piece = s.MakePiece({0, 0.5f, 0});
  Ref<SceneObject> o(piece.Owner());
  h.Step();
  s.TouchAt({0.7f, 0.5f, 0});
  ASSERT_TRUE(piece.startAnim);
  s.Withdraw();

  EXPECT_LE(piece.rb->AngularVelocity().Magnitude(), 7.0001f) << "a tumble, not a spin that flings it off the ground";
  float highest = 0;
  for (int i = 0; i < 145; ++i) {
    h.Step();
    highest = std::max(highest, o->Position().y);
  }
  EXPECT_LT(highest, 3.0f) << "thrown up 3..6 m/s at most";
  EXPECT_FALSE(piece.rb->IsKinematic()) << "still lying where it fell";
  EXPECT_GT(o->Position().y, 0.2f) << "landed on the ground";
  EXPECT_LT(o->Position().y, 1.0f);
  h.StepSeconds(0.2f);
  EXPECT_TRUE(piece.rb->IsKinematic());
  EXPECT_FALSE(piece.rb->UseGravity());
  float startSink = o->Position().y;
  h.StepSeconds(2.5f);
  EXPECT_LT(o->Position().y, startSink) << "halfway down";
  EXPECT_GT(o->Position().y, -4.0f);
  h.StepSeconds(2.6f);  // 8.2 s after the break: the 5 s move is over
  EXPECT_FLOAT_EQ(o->Position().y, -4.0f) << "an absolute height";
  h.StepSeconds(4.6f);  // 12.8 s
  EXPECT_TRUE(o) << "still there before 13 s";
  h.StepSeconds(0.3f);  // 13.1 s
  EXPECT_FALSE(o) << "gone 13 s after the break";
}

TEST(WallScript, AWallOfEightPiecesPaysFortyOnceHoweverOftenItIsTouched) {
  GameHarness h(kFrame);
  WallScene s(h);
  SceneObject& wall = Spawn(*Template::Load("wall").Value(), Vector3{0, 0, 0}, Quaternion::Identity());
  auto pieces = wall.FindAllInChildren<WallScript>();
  ASSERT_EQ(pieces.size(), 8u);
  std::vector<Ref<SceneObject>> refs;
  for (WallScript* p : pieces) refs.emplace_back(p->Owner());
  h.StepSeconds(1);
  EXPECT_EQ(s.Balance(), 0) << "the pieces do not break each other";

  // The vehicle's volume drives along the wall and back again.
  s.toucher->Get<BoxCollider>()->size = {1, 2, 1};
  for (int pass = 0; pass < 2; ++pass)
    for (float x = -3; x <= 3; x += 0.25f) s.TouchAt({pass ? -x : x, 0.8f, 0.5f});
  EXPECT_EQ(s.Balance(), 40);
  for (WallScript* p : pieces) EXPECT_TRUE(p->startAnim);
  s.Withdraw();
  h.StepSeconds(14);
  EXPECT_EQ(s.Balance(), 40);
  for (auto& r : refs) EXPECT_FALSE(r) << "every piece is gone";
}

}  // namespace
}  // namespace platform::testing
