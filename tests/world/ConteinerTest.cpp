// Selling the loot bag at a cargo container: batches and their staggered hops, one payment
// per arrived piece, the price texts over the bag, one shake and sound per burst, and
// sales that survive the vehicle leaving or pieces vanishing on the way.
#include "world/Conteiner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/SceneList.h"
#include "platform/scene/Template.h"
#include "platform/ui/Text.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/LootCoast.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.01f;
const Vector3 kOutside{-10, 0, 0};
const Vector3 kInside{0, 0, 0};

// A container at the origin, a vehicle with a loot bag outside it and the balance. The
// vehicle's Character and the manager stay disabled: the sale reads only the vehicle's
// `takerLoot` and calls only AddMoney.
struct SaleScene {
  explicit SaleScene(GameHarness& harness) : h(harness) {
    SceneObject& ui = h.Make("UI");
    manager = &ui.Add<UIManager>();
    manager->SetEnabled(false);
    SceneObject& holder = h.Make("Balance", &ui);
    manager->countMoneyTxt = &h.Make("Text", &holder).Add<ui::Text>();

    SceneObject& c = h.Make("Container");
    auto& trigger = c.Add<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {4, 3, 4};
    trigger.center = {0, 1.5f, 0};
    sound = &c.Add<AudioSource>();
    sound->SetClip(AssetRegistry::Resolve<AudioClip>("sale_coin").Value());
    container = &c.Add<Conteiner>();
    container->car = &h.Make("Car", &c);
    sign = &h.Make("Sign", &c);
    sign->SetLocalPosition({0, 3, 0});
    container->copna = sign;
    drop = &h.Make("Drop", &c);
    drop->SetLocalPosition({2, 1, 0});
    container->pointDestroy = drop;
    container->textCoast.value = Template::Load("price_text").Value();

    vehicle = &h.Make("Vehicle");
    vehicle->SetTag("Player");
    vehicle->SetPosition(kOutside);
    auto& body = vehicle->Add<CharacterBody>();
    body.radius = 0.5f;
    body.height = 1.4f;
    body.center = {0, 0.7f, 0};
    auto& character = vehicle->Add<Character>();
    character.SetEnabled(false);
    SceneObject& b = h.Make("Bag", vehicle);
    b.SetLocalPosition({0, 1, -0.7f});
    bag = &b.Add<TakerLoot>();
    for (int i = 0; i < 6; ++i) {
      SceneObject& slot = h.Make("S" + std::to_string(i), &b);
      slot.SetLocalPosition({0.3f * static_cast<float>(i % 3) - 0.3f, 0, i < 3 ? -0.15f : 0.15f});
      bag->bagPos.emplace_back(slot);
    }
    character.takerLoot = bag;
    h.Step();
  }

  // Stacks pieces worth `values` (the last one ends on top), each in its own colour.
  std::vector<Ref<SceneObject>> Fill(const std::vector<int>& values) {
    std::vector<Ref<SceneObject>> out;
    for (int v : values) {
      SceneObject& p = h.Make("Piece" + std::to_string(v));
      auto& loot = p.Add<LootDrop>();
      loot.coastLoot = v;
      loot.colotMat = {0.1f * static_cast<float>(v % 10), 0.5f, 0.2f, 1};
      loot.SetEnabled(false);  // a piece that has landed and flown in: no pop-out
      bag->OnCompleteToAddList(p);
      out.emplace_back(p);
    }
    return out;
  }

  // Moves the vehicle and steps until a physics step has reported it with `line`.
  void MoveTo(Vector3 p, const char* line) {
    int before = h.log().Count(line);
    vehicle->SetPosition(p);
    for (int i = 0; i < 10; ++i) {
      h.Step();
      if (h.log().Count(line) > before) return;
    }
    ADD_FAILURE() << "no \"" << line << "\" after moving the vehicle";
  }
  void Enter() { MoveTo(kInside, "IsPlayer enter"); }
  void Leave() { MoveTo(kOutside, "IsPlayer exit"); }
  int Balance() const { return manager->countMoney; }

  GameHarness& h;
  UIManager* manager;
  Conteiner* container;
  AudioSource* sound;
  SceneObject* sign;
  SceneObject* drop;
  SceneObject* vehicle;
  TakerLoot* bag;
};

std::vector<int> Values(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

TEST(Conteiner, TenPiecesLeaveInFourStaggeredBatchesAndEachPaysOnArrival) {
  GameHarness h(kFrame);
  SaleScene s(h);
  auto pieces = s.Fill(Values(10));
  int total = s.bag->TakeCountMoney();
  s.Enter();
  std::vector<Vector3> rest;
  for (auto& p : pieces) rest.push_back(p->Position());
  float resumed = -1;  // times are seconds after the frame that reported the entry
  std::vector<float> started(pieces.size(), -1), arrived(pieces.size(), -1);
  std::vector<float> peak(pieces.size(), -1e9f);
  std::vector<Vector3> last(pieces.size());
  for (int f = 1; f <= 120; ++f) {
    int before = s.Balance();
    h.Step();
    float t = static_cast<float>(f) * kFrame;
    if (resumed < 0 && s.bag->listObjects.empty()) resumed = t;
    int paid = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (arrived[i] >= 0) continue;
      if (!pieces[i]) {
        arrived[i] = t;
        paid += static_cast<int>(i) + 1;
        continue;
      }
      Vector3 p = pieces[i]->Position();
      if (started[i] < 0 && Vector3::Distance(p, rest[i]) > 1e-5f) started[i] = t;
      peak[i] = std::max(peak[i], p.y);
      last[i] = p;
    }
    EXPECT_EQ(s.Balance() - before, paid) << "the pieces that vanished this frame paid their own values, once";
  }
  EXPECT_NEAR(resumed, 0.2f, 0.015f) << "the bag is emptied when the first wait ends";
  EXPECT_EQ(s.Balance(), total);
  EXPECT_EQ(total, 55);

  // Last stacked first: pieces 10..6, then 5..3, then 2, then 1.
  auto batchOf = [](size_t i) { return i >= 5 ? 0 : i >= 2 ? 1 : i == 1 ? 2 : 3; };
  Vector3 dropAt = s.drop->Position();
  for (size_t i = 0; i < pieces.size(); ++i) {
    float delay = 0.1f + 0.05f * static_cast<float>(batchOf(i));
    EXPECT_NEAR(started[i] - resumed, delay, 0.015f) << "piece " << i + 1;
    EXPECT_NEAR(arrived[i] - started[i], 0.3f, 0.015f) << "piece " << i + 1;
    // The glide heads for the drop point (seen a frame before it lands there), the hop
    // lifts the piece to 1.3 above the drop point.
    EXPECT_NEAR(last[i].x, dropAt.x, 0.02f);
    EXPECT_NEAR(last[i].z, dropAt.z, 0.02f);
    EXPECT_GT(peak[i], dropAt.y + 1.2f) << "piece " << i + 1;
    EXPECT_LE(peak[i], dropAt.y + 1.3f + 1e-4f) << "piece " << i + 1;
  }
}

TEST(Conteiner, AnEmptyBagGrowsAndShrinksTheCarTogetherAndPaysNothing) {
  GameHarness h(kFrame);
  SaleScene s(h);
  SceneObject& car = *s.container->car;
  s.Enter();
  h.StepSeconds(0.45f);
  // Both scale tweens run at once and the later one wins: the car stays at its size.
  EXPECT_NEAR(car.LocalScale().x, 1.0f, 1e-5f);
  h.StepSeconds(1.0f);
  EXPECT_EQ(s.Balance(), 0);
  EXPECT_EQ(car.LocalScale(), Vector3::One());
}

TEST(Conteiner, TheCarShrinksBackToItsSizeWhenTheVehicleLeaves) {
  struct Case {
    const char* tag;
    bool shrinks;
  };
  for (const Case& c : {Case{"Player", true}, Case{"Cutter", false}}) {
    SCOPED_TRACE(c.tag);
    GameHarness h(kFrame);
    SaleScene s(h);
    s.vehicle->SetTag(c.tag);
    SceneObject& car = *s.container->car;
    s.vehicle->SetPosition(kInside);
    h.StepSeconds(1.0f);  // whatever the entry started is over
    car.SetLocalScale({1.1f, 1.1f, 1.1f});  // grown, as while cargo is taken
    s.vehicle->SetPosition(kOutside);
    h.StepSeconds(0.25f);
    if (c.shrinks) {
      EXPECT_LT(car.LocalScale().x, 1.1f) << "shrinking";
      EXPECT_GT(car.LocalScale().x, 1.0f) << "over half a second";
    }
    h.StepSeconds(0.35f);
    EXPECT_EQ(car.LocalScale(), c.shrinks ? Vector3::One() : Vector3(1.1f, 1.1f, 1.1f));
  }
}

TEST(Conteiner, APieceWorthThreeShowsPlusThreeInItsColourOverTheBag) {
  GameHarness h(kFrame);
  SaleScene s(h);
  auto pieces = s.Fill({3});
  Color colour = pieces[0]->Get<LootDrop>()->colotMat;
  s.Enter();
  LootCoast* price = nullptr;
  for (int f = 0; f < 80 && !price; ++f) {
    h.Step();
    price = s.bag->Owner().FindInChildren<LootCoast>();
  }
  ASSERT_NE(price, nullptr) << "the price is spawned as a child of the bag";
  ASSERT_TRUE(price->text);
  EXPECT_EQ(price->text->GetText(), "+3");
  EXPECT_EQ(price->text->color, colour);
  EXPECT_EQ(s.Balance(), 3);
}

TEST(Conteiner, OneShakeAndOneSoundPerBurst) {
  struct Case {
    const char* what;
    std::vector<int> bags;  // pieces sold at each entry; entries 1 s apart
    int bursts;
  };
  const Case cases[] = {
      {"three pieces arriving within 0.05 s", {3}, 1},
      {"two sales a second apart", {1, 1}, 2},
  };
  for (const Case& c : cases) {
    GameHarness h(kFrame);
    SaleScene s(h);
    int shakes = 0, sounds = 0, sold = 0;
    bool shaking = false, playing = false;
    float position = 0;
    auto watch = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        h.Step();
        bool nowShaking = s.sign->LocalScale() != Vector3::One();
        shakes += nowShaking && !shaking;
        shaking = nowShaking;
        bool nowPlaying = s.sound->IsPlaying();
        float nowPosition = s.sound->PlaybackPosition();
        sounds += nowPlaying && (!playing || nowPosition < position);
        playing = nowPlaying;
        position = nowPosition;
      }
    };
    for (int n : c.bags) {
      s.Fill(Values(n));
      sold += s.bag->TakeCountMoney();
      s.Enter();
      watch(100);
      s.Leave();
    }
    EXPECT_EQ(shakes, c.bursts) << c.what;
    EXPECT_EQ(sounds, c.bursts) << c.what;
    EXPECT_EQ(s.sign->LocalScale(), Vector3::One()) << c.what;
    EXPECT_EQ(s.Balance(), sold) << c.what;
  }
}

TEST(Conteiner, LeavingRightAfterEnteringDoesNotCancelTheSale) {
  GameHarness h(kFrame);
  SaleScene s(h);
  s.Fill(Values(10));
  s.Enter();
  s.Leave();
  EXPECT_EQ(s.bag->listObjects.size(), 10u) << "still in the first wait";
  h.StepSeconds(1.5f);
  EXPECT_TRUE(s.bag->listObjects.empty());
  EXPECT_EQ(s.Balance(), 55);
  EXPECT_TRUE(h.log().Contains("IsPlayer exit"));
}

TEST(Conteiner, ACollidersWithoutThePlayerTagNeitherSellNorLog) {
  GameHarness h(kFrame);
  SaleScene s(h);
  s.Fill(Values(4));
  s.vehicle->SetTag("Cutter");
  s.vehicle->SetPosition(kInside);
  h.StepSeconds(1.0f);
  s.vehicle->SetPosition(kOutside);
  h.StepSeconds(0.5f);
  EXPECT_EQ(s.bag->listObjects.size(), 4u);
  EXPECT_EQ(s.Balance(), 0);
  EXPECT_FALSE(h.log().Contains("IsPlayer enter"));
  EXPECT_FALSE(h.log().Contains("IsPlayer exit"));
}

// Whatever happens to the pieces on their way, each one that arrives pays exactly once
// and one that never arrives pays nothing.
TEST(Conteiner, PiecesLostOrBagEmptiedMidFlightPayEachSurvivorOnce) {
  struct Case {
    const char* what;
    std::vector<int> destroyed;  // values of pieces destroyed in flight
    bool reenter;                // drive out and back in while the pieces fly
    int refill;                  // pieces stacked (worth 100 each) while the first ones fly
    int paid;
  };
  const Case cases[] = {
      {"a piece of each batch destroyed", {10, 4, 2, 1}, false, 0, 55 - 17},
      {"re-entering with the bag already emptied", {}, true, 0, 55},
      {"new pieces stacked mid-flight and sold on re-entry", {7}, true, 2, 55 - 7 + 200},
  };
  for (const Case& c : cases) {
    GameHarness h(kFrame);
    SaleScene s(h);
    auto pieces = s.Fill(Values(10));
    s.Enter();
    h.StepSeconds(0.35f);  // the bag is empty, the first batch is in the air
    ASSERT_TRUE(s.bag->listObjects.empty()) << c.what;
    for (int v : c.destroyed) Destroy(*pieces[static_cast<size_t>(v - 1)]);
    if (c.refill > 0) s.Fill(std::vector<int>(static_cast<size_t>(c.refill), 100));
    if (c.reenter) {
      s.Leave();
      s.Enter();
    }
    h.StepSeconds(2.0f);
    EXPECT_EQ(s.Balance(), c.paid) << c.what;
    EXPECT_TRUE(s.bag->listObjects.empty()) << c.what;
  }
}

TEST(Conteiner, TheVehicleDestroyedMidFlightTakesItsPiecesWithoutPaymentOrCrash) {
  GameHarness h(kFrame);
  SaleScene s(h);
  s.Fill(Values(10));
  s.Enter();
  h.StepSeconds(0.63f);  // the first batch has landed and paid; the rest are on their way
  int paidSoFar = s.Balance();
  EXPECT_EQ(paidSoFar, 10 + 9 + 8 + 7 + 6);
  Destroy(*s.vehicle);
  h.StepSeconds(1.0f);
  EXPECT_EQ(s.Balance(), paidSoFar);
}

// The containers as the first level places them: driving up to one sells the bag.
TEST(Conteiner, TheLevelsContainersSellTheBag) {
  GameHarness h(kFrame);
  SceneList::LoadFile(AssetDir::File("scenes/mowing.json").string());
  h.Step(2);  // loaded at the end of the first frame, started in the second
  auto containers = h.world().FindAll<Conteiner>();
  ASSERT_EQ(containers.size(), 2u);
  SceneObject* vehicle = h.world().FindWithTag("Player");
  ASSERT_TRUE(vehicle);
  auto* character = vehicle->Get<Character>();
  auto* bag = vehicle->FindInChildren<TakerLoot>();
  ASSERT_TRUE(character && bag);
  if (!character->takerLoot) character->takerLoot = bag;  // found by the vehicle's own start-up
  if (!UIManager::instance) {
    auto& manager = h.MakeWith<UIManager>("UI");
    manager.SetEnabled(false);
    manager.countMoneyTxt = &h.Make("Text", &h.Make("Balance", &manager.Owner())).Add<ui::Text>();
  }
  int before = UIManager::instance->countMoney;
  for (int v : {2, 3, 4}) {
    SceneObject& p = h.Make("Piece");
    auto& loot = p.Add<LootDrop>();
    loot.coastLoot = v;
    loot.SetEnabled(false);
    bag->OnCompleteToAddList(p);
  }
  Vector3 at = containers[0]->Owner().Position();
  // Against the bin's outer wall, away from the grass (cutting there would bring new loot).
  Vector3 away = at.x < 0 ? Vector3{-2.6f, 0, 0} : Vector3{2.6f, 0, 0};
  vehicle->SetPosition(at + away);
  bool priced = false;
  for (int f = 0; f < 150; ++f) {
    h.Step();
    priced = priced || bag->Owner().FindInChildren<LootCoast>() != nullptr;
  }
  EXPECT_TRUE(bag->listObjects.empty());
  EXPECT_EQ(UIManager::instance->countMoney - before, 9);
  EXPECT_TRUE(priced) << "price texts over the bag";
}

}  // namespace
}  // namespace platform::testing
