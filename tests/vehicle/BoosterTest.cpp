// The vegetables: counted cuts at least 0.2 s apart under the vehicle's cutting volume,
// the knock and hop of each, the release after the fifth with its 10 s boost, icon and
// flight, and the three vegetable templates with their cut stages.
#include "vehicle/Booster.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grass/Cutter.h"
#include "platform/core/Input.h"
#include "platform/core/Mathf.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "gamesupport/GameHarness.h"
#include "ui/BoosUIIcon.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame
constexpr float kCutRadius = 4;   // wide enough to keep a knocked vegetable inside
constexpr float kBagRadius = 2;

// A vehicle at the origin heading along +x (yaw 90) with a wide cutting volume at its
// centre, a bag and a booster effect, the HUD's boost panel under a manager, and one
// vegetable from a template, 2.6 units behind it: four knocks forward keep it inside.
struct Field {
  Field(GameHarness& harness, const std::string& vegetable) : h(harness) {
    Screen::SetSize(1280, 720);
    SceneObject& hud = h.Make("HUD");
    hud.Add<ui::Canvas>();
    ui = &hud.Add<UIManager>();
    Spawn(*Template::Load("boost_hud").Value(), &hud);

    vehicle = &h.Make("Vehicle");
    vehicle->SetTag("Player");
    vehicle->SetEulerAngles({0, 90, 0});
    vehicle->Add<CharacterBody>();
    character = &vehicle->Add<Character>();
    character->config.value = std::make_shared<CharacterConfig>();
    character->cutSize = kCutRadius;
    SceneObject& fx = h.Make("Booster Fx", vehicle);
    character->ps_Booster = &fx.Add<ParticleSystem>();
    fx.SetActive(false);
    SceneObject& c = h.Make("Cutter", vehicle);
    c.SetTag("Cutter");
    c.Add<CapsuleCollider>().isTrigger = true;
    c.Add<Cutter>();
    cutterObject = &c;
    SceneObject& b = h.Make("Bag", vehicle);
    bagCapsule = &b.Add<CapsuleCollider>();
    bagCapsule->isTrigger = true;
    bagCapsule->radius = kBagRadius;
    b.Add<TakerLoot>();

    auto tpl = Template::Load(vegetable);
    EXPECT_TRUE(tpl) << tpl.Error();
    veg = &Spawn(*tpl.Value(), {-2.6f, 0, 0}, Quaternion::Identity());
    booster = veg->Get<Booster>();
  }

  // Steps until the count changes (or `maxSeconds` pass); the seconds it took.
  float StepToNextCount(float maxSeconds = 2) {
    int before = booster->currentPart;
    int frames = 0;
    while (booster->currentPart == before && frames * kFrame < maxSeconds) {
      h.Step();
      ++frames;
    }
    return static_cast<float>(frames) * kFrame;
  }
  SceneObject& Model() const { return *veg->Child(0); }
  // The one shown cut stage of the model, or -1 when not exactly one shows.
  int ShownStage() const {
    int shown = -1;
    for (size_t i = 0; i < Model().ChildCount(); ++i)
      if (Model().Child(i)->ActiveSelf()) {
        if (shown >= 0) return -1;
        shown = static_cast<int>(i);
      }
    return shown;
  }
  BoosUIIcon& Icons() const { return *ui->boostUIIcon; }

  GameHarness& h;
  UIManager* ui = nullptr;
  SceneObject* vehicle = nullptr;
  Character* character = nullptr;
  SceneObject* cutterObject = nullptr;
  CapsuleCollider* bagCapsule = nullptr;
  SceneObject* veg = nullptr;
  Booster* booster = nullptr;
};

struct VegetableCase {
  const char* name;
  BoostType type;
  float cutFactor;  // while the boost runs
  int power;
  float bagRadius;
  Ref<SceneObject> BoosUIIcon::*icon;
};

TEST(Booster, FiveCountedCutsReleaseATenSecondBoostAndTheVegetableFliesOff) {
  const VegetableCase cases[] = {
      {"carrot", BoostType::CARROT, 1, 0, kBagRadius * 3, &BoosUIIcon::carrotBoost},
      {"onion", BoostType::ONION, 1, 5, kBagRadius, &BoosUIIcon::unionBoost},
      {"radish", BoostType::RADISH, 1.5f, 0, kBagRadius, &BoosUIIcon::radishBoost},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameHarness h(kFrame);
    Field f(h, k.name);
    ASSERT_TRUE(f.booster);
    EXPECT_EQ(f.booster->boostType, k.type);
    Booster& b = *f.booster;
    auto boosted = [&] {
      return f.character->cutSizeAddValue == k.cutFactor && f.character->powerAddValue == k.power &&
             f.bagCapsule->radius == k.bagRadius && f.character->ps_Booster->Owner().ActiveSelf() &&
             ((f.Icons().*k.icon)->ActiveSelf());
    };
    auto plain = [&] {
      return f.character->cutSizeAddValue == 1 && f.character->powerAddValue == 0 &&
             f.bagCapsule->radius == kBagRadius && !f.character->ps_Booster->Owner().ActiveSelf() &&
             !((f.Icons().*k.icon)->ActiveSelf());
    };
    AudioSource& audio = *f.veg->Get<AudioSource>();
    auto hitClip = audio.Clip();

    // The cutting volume stays on the vegetable the whole time: only every 0.2 s counts.
    for (int cut = 1; cut <= 5; ++cut) {
      SCOPED_TRACE("cut " + std::to_string(cut));
      float took = f.StepToNextCount();
      ASSERT_EQ(b.currentPart, cut);
      EXPECT_GE(took, 0.2f - 1e-4f);
      EXPECT_LE(took, 0.2f + 2 * kFrame);
      EXPECT_FLOAT_EQ(b.speedRot, 50);
      EXPECT_TRUE(b.anim->Enabled());
      EXPECT_EQ(b.anim->GetInteger("Part"), cut == 1 ? 0 : cut) << "the first cut only wakes the animator";
      if (cut < 5) {
        EXPECT_TRUE(audio.IsPlaying()) << "the hit sound";
        EXPECT_EQ(audio.Clip(), hitClip);
        EXPECT_FALSE(b.startBoost);
        EXPECT_TRUE(plain());
      }
      h.Step();
      EXPECT_EQ(f.ShownStage(), cut == 1 ? 0 : cut);
    }

    // Released in the frame of the fifth cut.
    EXPECT_FALSE(f.veg->Get<CapsuleCollider>()->Enabled()) << "nothing counts after the last cut";
    EXPECT_TRUE(b.startBoost);
    EXPECT_EQ(audio.Clip(), b.clipEnd.value);
    EXPECT_TRUE(audio.IsPlaying());
    EXPECT_TRUE(boosted());
    EXPECT_EQ(f.Icons().countActive, 1);
    h.StepSeconds(0.08f);
    EXPECT_LT(std::abs(Mathf::DeltaAngle(f.veg->EulerAngles().y, 0)), 3) << "turned straight as it is released";

    float ground = f.veg->Position().y;
    float sky = b.screenCameraPos.y;
    EXPECT_NEAR(sky, 10, 1e-4f) << "10 above its first-frame place";
    h.StepSeconds(1.6f - 0.1f);  // 1.6 s after release: flying
    EXPECT_GT(f.veg->Position().y, ground + 0.1f);
    EXPECT_LT(f.veg->Position().y, sky - 0.1f);
    EXPECT_TRUE(f.Model().ActiveSelf());
    h.StepSeconds(0.5f);  // 2.1 s: the model is gone
    EXPECT_FALSE(f.Model().ActiveSelf());
    h.StepSeconds(1);  // 3.1 s: up there
    EXPECT_NEAR(f.veg->Position().y, sky, 1e-4f);
    EXPECT_EQ(b.currentPart, 5);
    h.StepSeconds(6.8f);  // 9.9 s
    EXPECT_TRUE(boosted());
    Ref<SceneObject> veg(f.veg);
    h.StepSeconds(0.2f);  // 10.1 s
    EXPECT_TRUE(plain());
    EXPECT_EQ(f.Icons().countActive, 0);
    EXPECT_FALSE(veg) << "the vegetable is gone";
  }
}

TEST(Booster, EachKnockPushesItAlongTheVehiclesHeadingThenHopsItUp) {
  GameHarness h(kFrame);
  Field f(h, "carrot");
  f.StepToNextCount();
  ASSERT_EQ(f.booster->currentPart, 1);
  Vector3 at = f.veg->Position();
  f.vehicle->SetPosition({100, 0, 100});  // no more cuts
  h.StepSeconds(0.08f);
  EXPECT_EQ(f.veg->Position(), at) << "the knock waits 0.1 s";
  h.StepSeconds(0.16f);  // 0.24 s: pushed, hopping
  EXPECT_NEAR(f.veg->Position().x, at.x + 1.3f, 1e-4f) << "along the vehicle's heading (+x)";
  EXPECT_NEAR(f.veg->Position().z, at.z, 1e-4f);
  EXPECT_GE(f.veg->Position().y, at.y);
  h.StepSeconds(0.16f);  // 0.4 s
  EXPECT_NEAR(f.veg->Position().x, at.x + 1.3f, 1e-4f);
  EXPECT_NEAR(f.veg->Position().y, at.y + f.booster->offsetY, 1e-4f) << "and stays that much higher";
  EXPECT_EQ(f.booster->currentPart, 1);
}

TEST(Booster, OnlyTheCuttingVolumeCounts) {
  GameHarness h(kFrame);
  Field f(h, "onion");
  f.cutterObject->SetTag("Untagged");  // the bag and the vehicle still touch it
  h.StepSeconds(2);
  EXPECT_EQ(f.booster->currentPart, 0);
  EXPECT_FALSE(f.booster->anim->Enabled());
  EXPECT_EQ(f.ShownStage(), 0);
  f.cutterObject->SetTag("Cutter");
  f.StepToNextCount();
  EXPECT_EQ(f.booster->currentPart, 1);
}

TEST(Booster, TheTemplatesShowOneCutStageForEachPartValue) {
  for (const char* name : {"carrot", "onion", "radish"}) {
    SCOPED_TRACE(name);
    GameHarness h(kFrame);
    Field f(h, name);
    f.vehicle->SetPosition({100, 0, 100});
    h.Step();
    Booster& b = *f.booster;
    EXPECT_EQ(b.countPart, 5);
    EXPECT_TRUE(b.clipEnd.value);
    EXPECT_TRUE(f.veg->Get<AudioSource>()->Clip()) << "the hit sound";
    auto* trigger = f.veg->Get<CapsuleCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->isTrigger);
    ASSERT_TRUE(b.anim);
    EXPECT_TRUE(b.anim->Owner().IsChildOf(f.Model()) || &b.anim->Owner() == &f.Model());
    EXPECT_FALSE(b.anim->Enabled()) << "asleep until the first cut";
    EXPECT_EQ(f.ShownStage(), 0);
    b.anim->SetEnabled(true);
    for (int part : {0, 2, 3, 4, 5}) {
      b.anim->SetInteger("Part", part);
      h.Step();
      EXPECT_EQ(f.ShownStage(), part);
    }
  }
}

}  // namespace
}  // namespace platform::testing
