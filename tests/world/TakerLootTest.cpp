#include "world/TakerLoot.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/Spawn.h"
#include "gamesupport/GameHarness.h"
#include "world/LootDrop.h"

namespace platform::testing {
namespace {

// The six slots differ in both place and yaw (0, 30, up to 150 degrees), so a test can tell from a
// piece's angle which slot it was turned to. They are added to bagPos before the first step, in
// the order in which they are to be filled.
struct Bag {
  explicit Bag(GameHarness& h) {
    SceneObject& o = h.Make("Bag");
    o.SetPosition({0, 1, 0});
    capsule = &o.Add<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = 2;
    o.Add<AudioSource>().SetClip(ClipLibrary::Get("loot_pick"));
    bag = &o.Add<TakerLoot>();
    for (int i = 0; i < 6; ++i) {
      SceneObject& slot = h.Make("slot" + std::to_string(i), &o);
      slot.SetLocalPosition({0.3f * static_cast<float>(i), 0, 0});
      slot.SetLocalEulerAngles({0, 30.0f * static_cast<float>(i), 0});
      bag->bagPos.emplace_back(slot);
    }
    h.Step();
  }
  TakerLoot* bag;
  CapsuleCollider* capsule;
};

SceneObject& Piece(GameHarness& h, int value) {
  SceneObject& p = h.Make("piece");
  auto& drop = p.Add<LootDrop>();
  drop.coastLoot = value;
  drop.SetEnabled(false);  // stands for a landed piece: no pop-out tumbling
  return p;
}

TEST(TakerLoot, StacksSixSlotsPerLayerAndRaisesTheNextLayer) {
  GameHarness h;
  Bag b(h);
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 7; ++i) {
    pieces.push_back(&Piece(h, 1));
    b.bag->OnCompleteToAddList(*pieces.back());
    // The sixth piece completes the layer: the place counter wraps to 0, the layer counter goes to
    // 1 and the height offset becomes 0.1. The seventh piece therefore lands on slot 0 again, at y
    // = 1.1 instead of 1.
    if (i == 5) {
      EXPECT_EQ(b.bag->CountInRow(), 0);
      EXPECT_EQ(b.bag->CountRow(), 1);
      EXPECT_FLOAT_EQ(b.bag->Offset(), 0.1f);
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pieces[i]->Parent(), b.bag->bagPos[i].Get());
  EXPECT_EQ(pieces[6]->Parent(), b.bag->bagPos[0].Get());
  EXPECT_NEAR(pieces[6]->Position().y, b.bag->bagPos[0]->Position().y + 0.1f, 1e-5);
  EXPECT_NEAR(pieces[2]->LossyScale().x, 0.5f, 1e-5);
  EXPECT_TRUE(b.bag->Get<AudioSource>()->IsPlaying()) << "one pick sound for the burst";
  // Parent, height and scale hold as soon as a piece is added, but the turn takes time, so angles
  // are checked only after this wait.
  h.StepSeconds(0.3f);
  // When its turn ends a piece takes the angles of the slot the counter points at by then:
  // after seven pieces that is slot 1, for every piece.
  for (SceneObject* p : pieces) EXPECT_NEAR(p->EulerAngles().y, 30.0f, 0.01f);
}

// The stack rides with the vehicle as one body: a piece still turning into its slot turns
// with the vehicle too, rather than toward the way the slot faced when it arrived.
TEST(TakerLoot, APieceTurningIntoItsSlotTurnsWithTheVehicle) {
  GameHarness h;
  Bag b(h);
  SceneObject& p = Piece(h, 1);
  p.SetEulerAngles({0, 40, 0});
  b.bag->OnCompleteToAddList(p);
  SceneObject& slot = *b.bag->bagPos[0];
  h.Step();
  const float before = Quaternion::Angle(slot.Rotation(), p.Rotation());
  b.bag->Owner().SetEulerAngles({0, 90, 0});  // the vehicle turns a quarter at once
  h.Step();
  EXPECT_LT(Quaternion::Angle(slot.Rotation(), p.Rotation()), before) << "still turning toward the slot";
  h.StepSeconds(0.3f);
  EXPECT_NEAR(p.EulerAngles().y, b.bag->bagPos[1]->EulerAngles().y, 0.01f);
}

TEST(TakerLoot, PiecesArrivingWhileThePickSoundPlaysShareItAndALaterPiecePlaysItAgain) {
  GameHarness h;
  Bag b(h);
  AudioSource& pick = *b.bag->Get<AudioSource>();
  b.bag->OnCompleteToAddList(Piece(h, 1));
  ASSERT_TRUE(pick.IsPlaying());
  float heard = 0;
  for (int piece = 0; piece < 4; ++piece) {  // a burst, a frame apart
    h.Step();
    ASSERT_TRUE(pick.IsPlaying()) << "piece " << piece;
    ASSERT_GT(pick.PlaybackPosition(), heard) << "piece " << piece;
    heard = pick.PlaybackPosition();
    b.bag->OnCompleteToAddList(Piece(h, 1));
    EXPECT_GE(pick.PlaybackPosition(), heard) << "the burst's sound goes on, not from the start again";
  }
  for (int frame = 0; frame < 600 && pick.IsPlaying(); ++frame) h.Step();
  ASSERT_FALSE(pick.IsPlaying()) << "the pick sound ends";
  b.bag->OnCompleteToAddList(Piece(h, 1));
  EXPECT_TRUE(pick.IsPlaying()) << "a piece after the sound has ended plays it again";
}

// Landed pieces fly in a straight line at their speed to the slot they are aimed at,
// raised to the stack's current layer (0.1 a layer), however high the stack already is.
TEST(TakerLoot, FlyingPiecesAimAtTheirSlotRaisedToTheCurrentLayer) {
  for (int layers : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(layers) + " full layers in the bag");
    GameHarness h(0.02f);
    SceneObject& ground = h.Make("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {200, 1, 200};
    Bag b(h);
    for (int i = 0; i < 6 * layers; ++i) b.bag->OnCompleteToAddList(Piece(h, 1));
    ASSERT_FLOAT_EQ(b.bag->Offset(), 0.1f * static_cast<float>(layers));

    auto loot = Template::Load("loot");
    ASSERT_TRUE(loot) << loot.Error();
    std::vector<LootDrop*> pieces;
    for (Vector3 at : {Vector3{6, 0, 0}, Vector3{-5, 0, -4}, Vector3{1, 0, 7}})
      pieces.push_back(Spawn(*loot.Value(), at, loot.Value()->Rotation()).Get<LootDrop>());
    for (int frame = 0; frame < 500 && !(pieces[0]->Landed() && pieces[1]->Landed() && pieces[2]->Landed()); ++frame)
      h.Step();
    for (LootDrop* p : pieces) {
      ASSERT_TRUE(p->Landed());
      p->speed = 2;
      p->target = b.bag->bagPos[0];
    }
    h.Step();  // the flight's first frame takes the piece from physics, which moved it once more

    const size_t stacked = b.bag->listObjects.size();
    int checked = 0;
    for (int frame = 0; frame < 400 && b.bag->listObjects.size() < stacked + pieces.size(); ++frame) {
      std::vector<Vector3> before;
      for (LootDrop* p : pieces) before.push_back(p->Owner().Position());
      const size_t had = b.bag->listObjects.size();
      h.Step();
      // A piece that arrives moves the slot (and past a full layer, the offset) for the
      // others within the same frame: their aim is read afresh from the next frame on.
      if (b.bag->listObjects.size() != had) continue;
      for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]->target) continue;
        Vector3 slot = pieces[i]->target->Position();
        Vector3 aim{slot.x, slot.y + b.bag->Offset(), slot.z};
        Vector3 expected = Vector3::MoveTowards(before[i], aim, 2 * 0.02f);
        ASSERT_LT(Vector3::Distance(pieces[i]->Owner().Position(), expected), 1e-4f)
            << "piece " << i << ", frame " << frame;
        ++checked;
      }
    }
    EXPECT_EQ(b.bag->listObjects.size(), stacked + pieces.size()) << "all arrived";
    EXPECT_GT(checked, 300) << "flights followed frame by frame";
  }
}

// The bag's trigger pulls a piece only once it is tagged "Loot" (landed): one still
// popping out, or anything else in reach, is left where it is.
TEST(TakerLoot, PullsOnlyPiecesTaggedLoot) {
  struct Case {
    const char* tag;
    bool pulled;
  };
  for (const Case& c : {Case{"Loot", true}, Case{"Untagged", false}, Case{"Item", false}}) {
    SCOPED_TRACE(c.tag);
    GameHarness h;
    Bag b(h);
    SceneObject& p = Piece(h, 1);
    p.SetTag(c.tag);
    // Half a unit from the centre of a trigger of radius 2, so the piece is well within reach in
    // all cases and only its tag decides.
    p.SetPosition({0.5f, 1, 0});
    p.Add<SphereCollider>().radius = 0.2f;
    auto& body = p.Add<RigidBody>();
    // Kinematic and without gravity, the piece stays in the trigger during the steps instead of
    // falling out of it.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    h.Step(3);
    EXPECT_EQ(static_cast<bool>(p.Get<LootDrop>()->target), c.pulled);
  }
}

// The share taken shrinks as the bag fills: 3 of 6 is half, 12 of 60 a fifth, 24 of 200 about an
// eighth. A single piece still comes out, and an empty bag gives an empty batch.
TEST(TakerLoot, PullLootBatchSizes) {
  struct Case {
    int held, returned;
  };
  for (auto c : {Case{0, 0}, Case{1, 1}, Case{6, 3}, Case{10, 5}, Case{60, 12}, Case{200, 24}}) {
    GameHarness h;
    Bag b(h);
    for (int i = 0; i < c.held; ++i) b.bag->OnCompleteToAddList(Piece(h, 1));
    // Read before the pull, to show that pulling from an empty bag leaves both counters where they
    // were.
    int row = b.bag->CountRow(), inRow = b.bag->CountInRow();
    auto batch = b.bag->PullLoot();
    EXPECT_EQ(static_cast<int>(batch.size()), c.returned) << c.held;
    EXPECT_EQ(static_cast<int>(b.bag->listObjects.size()), c.held - c.returned);
    if (c.held == 0) {
      EXPECT_EQ(b.bag->CountRow(), row);
      EXPECT_EQ(b.bag->CountInRow(), inRow);
    }
  }
}

TEST(TakerLoot, EmptyingSixPiecesLeavesTheCountersOnLayerOne) {
  GameHarness h;
  Bag b(h);
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 6; ++i) {
    pieces.push_back(&Piece(h, 1));
    b.bag->OnCompleteToAddList(*pieces.back());
  }
  std::vector<size_t> sizes;
  while (!b.bag->listObjects.empty()) {
    auto batch = b.bag->PullLoot();
    sizes.push_back(batch.size());
    if (sizes.size() == 1) {
      EXPECT_EQ(batch.front().Get(), pieces.back()) << "last stacked first";
    }
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{3, 2, 1}));
  EXPECT_EQ(b.bag->CountInRow(), 0);
  EXPECT_EQ(b.bag->CountRow(), 1);
}

TEST(TakerLoot, CountsMoneyWithoutTakingAndBoostsItsRadius) {
  GameHarness h;
  Bag b(h);
  EXPECT_EQ(b.bag->TakeCountMoney(), 0);
  for (int v : {1, 2, 3}) b.bag->OnCompleteToAddList(Piece(h, v));
  EXPECT_EQ(b.bag->TakeCountMoney(), 6);
  EXPECT_EQ(b.bag->listObjects.size(), 3u);
  // Each boost triples the current radius, so two in a row give 2, 6, 18. Switching it off returns
  // to the starting 2 in one call, not to 6.
  b.bag->BoostRadius(true);
  EXPECT_FLOAT_EQ(b.capsule->radius, 6);
  b.bag->BoostRadius(true);
  EXPECT_FLOAT_EQ(b.capsule->radius, 18);
  b.bag->BoostRadius(false);
  EXPECT_FLOAT_EQ(b.capsule->radius, 2);
}

}  // namespace
}  // namespace platform::testing
