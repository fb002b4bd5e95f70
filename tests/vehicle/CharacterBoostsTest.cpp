// The vehicle's boosts: the vegetable boosts switched on and off (alone, side by side and
// during car mode), and car mode from its entry at a full meter to its reset and cooldown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grass/Cutter.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "gamesupport/GameFixtures.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/SimpleCamFollow.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

// CutFor turns seconds into frames with this step, so 9.8 s means 490 cuts and steps.
constexpr float kFrame = 0.02f;
// Neither zero nor symmetric, so a volume moved to the vehicle's centre and one put back in its
// place can't be mistaken for each other.
const Vector3 kCutterStart{0, 0.3f, 1.2f};
constexpr float kBagRadius = 2;

// A vehicle with the default tuning and cut size 0.2, its cutting volume, bag, booster
// effect, the three bodies and both engine clips, and a manager with the boost bar,
// effect and caption.
struct Rig {
  // Hidden objects and the silent effect are set up in the opposite state to car mode, so a later
  // check that they are shown or playing proves the switch. The single step at the end gives the
  // components a first frame before a test touches them.
  explicit Rig(GameHarness& harness) : h(harness) {
    SceneObject& hud = h.Make("HUD");
    ui = &hud.Add<UIManager>();
    bar = &h.MakeWith<ui::Slider>("Bar", &hud);
    // Equals the full meter, so a full bar reads 40 without being clamped.
    bar->SetMaxValue(40);
    ui->sliderBoost = bar;
    caption = &h.Make("Caption", &hud);
    caption->SetActive(false);
    ui->boostText = caption;
    boostFx = &h.MakeWith<ParticleSystem>("Boost Fx", &hud);
    // Without this the effect could already be playing, and the check that car mode starts it
    // would prove nothing.
    boostFx->playOnAwake = false;
    ui->ps_Boost = boostFx;

    vehicle = &h.Make("Vehicle");
    vehicle->SetTag("Player");
    vehicle->Add<CharacterBody>();
    motor = &vehicle->Add<AudioSource>();
    motor->SetClip(ClipLibrary::Get("mower_engine"));
    motor->SetLoop(true);
    c = &vehicle->Add<Character>();
    c->config.value = std::make_shared<CharacterConfig>();
    c->engine1.value = ClipLibrary::Get("mower_engine");
    c->engine2.value = ClipLibrary::Get("car_engine");
    c->mower = &h.Make("Body", vehicle);
    c->car = &h.Make("Car", vehicle);
    c->car->SetActive(false);
    c->man = &h.Make("Man", vehicle);
    SceneObject& fx = h.Make("Booster", vehicle);
    c->ps_Booster = &fx.Add<ParticleSystem>();
    fx.SetActive(false);

    SceneObject& cutterObject = h.Make("Cutter", vehicle);
    cutterObject.SetTag("Cutter");
    cutterObject.SetLocalPosition(kCutterStart);
    cutterObject.Add<CapsuleCollider>().isTrigger = true;
    cutter = &cutterObject.Add<Cutter>();

    SceneObject& bagObject = h.Make("Bag", vehicle);
    auto& bagTrigger = bagObject.Add<CapsuleCollider>();
    bagTrigger.isTrigger = true;
    bagTrigger.radius = kBagRadius;
    bagCapsule = &bagTrigger;
    bag = &bagObject.Add<TakerLoot>();
    h.Step();
  }

  // Cuts once per frame until the meter is full (the frame car mode begins).
  void CutToFull() {
    // Starts just short of 40 to keep the run brief. One second of cutting, 50 frames, adds about
    // 1 to the meter, so the missing 0.1 takes about 5 frames; the limit of 20 leaves room and
    // stops the loop if the meter does not move.
    c->currentBoost = 39.9f;
    // Stops in the very frame the lock goes up, so the times that tests step afterwards count from
    // the start of car mode.
    for (int i = 0; i < 20 && !c->lockTakeBoost; ++i) {
      Cutter::OnStartGrassCut.Raise();
      h.Step();
    }
    // A failed ASSERT returns from this helper alone, and the calling test runs on.
    ASSERT_TRUE(c->lockTakeBoost);
  }
  // Keeps cutting for `seconds`, one cut a frame.
  void CutFor(float seconds) {
    // The added half rounds to the nearest frame; plain truncation could lose one when the
    // division lands just under a whole number, such as 489.99 for 9.8 s.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // Raised directly, so the meter can be driven without any grass under the volume.
      Cutter::OnStartGrassCut.Raise();
      h.Step();
    }
  }
  // Reads the collider, which is what touches things, rather than the cutter's own cutSize field.
  float CutRadius() const { return cutter->Get<CapsuleCollider>()->radius; }
  Vector3 CutterPlace() const { return cutter->Owner().LocalPosition(); }
  // This and IsMower test all three bodies, so a half-finished switch, say car and man both shown,
  // makes both of them false.
  bool IsCar() const { return c->car->ActiveSelf() && !c->mower->ActiveSelf() && !c->man->ActiveSelf(); }
  bool IsMower() const { return !c->car->ActiveSelf() && c->mower->ActiveSelf() && c->man->ActiveSelf(); }

  GameHarness& h;
  UIManager* ui = nullptr;
  ui::Slider* bar = nullptr;
  SceneObject* caption = nullptr;
  ParticleSystem* boostFx = nullptr;
  SceneObject* vehicle = nullptr;
  AudioSource* motor = nullptr;
  Character* c = nullptr;
  Cutter* cutter = nullptr;
  CapsuleCollider* bagCapsule = nullptr;
  TakerLoot* bag = nullptr;
};

// --- Vegetable boosts ----------------------------------------------------------------

struct BoostState {
  float cutFactor;  // cutSizeAddValue
  int power;        // powerAddValue
  float bagRadius;
  bool effect;      // the booster effect's object is shown
};

struct BoostStep {
  bool enable;
  BoostType type;
  // The whole state expected after this step, including what earlier steps of the sequence left
  // behind.
  BoostState after;
};

struct BoostSequence {
  const char* name;
  std::vector<BoostStep> steps;
};

// The boosts stack differently: a radish sets the factor, so two still give 1.5; a carrot
// multiplies the bag radius by 3, so two give 2 x 3 x 3 = 18; an onion adds 5. Ending a radish or
// carrot restores the plain value at once, while ending an onion takes 5 off. Any end hides the
// shared effect.
TEST(CharacterBoosts, EachVegetableBoostAloneAndSideBySide) {
  using enum BoostType;
  const BoostSequence cases[] = {
      {"radish", {{true, RADISH, {1.5f, 0, 2, true}}, {false, RADISH, {1, 0, 2, false}}}},
      {"onion", {{true, ONION, {1, 5, 2, true}}, {false, ONION, {1, 0, 2, false}}}},
      {"carrot", {{true, CARROT, {1, 0, 6, true}}, {false, CARROT, {1, 0, 2, false}}}},
      {"two radishes: the first to end ends both",
       {{true, RADISH, {1.5f, 0, 2, true}},
        {true, RADISH, {1.5f, 0, 2, true}},
        {false, RADISH, {1, 0, 2, false}},
        {false, RADISH, {1, 0, 2, false}}}},
      {"two carrots: the radius grows twice, the first to end restores it",
       {{true, CARROT, {1, 0, 6, true}},
        {true, CARROT, {1, 0, 18, true}},
        {false, CARROT, {1, 0, 2, false}},
        {false, CARROT, {1, 0, 2, false}}}},
      {"two onions add and take 5 each",
       {{true, ONION, {1, 5, 2, true}},
        {true, ONION, {1, 10, 2, true}},
        {false, ONION, {1, 5, 2, false}},
        {false, ONION, {1, 0, 2, false}}}},
      {"carrot and onion: the first to end hides the effect while the other runs",
       {{true, CARROT, {1, 0, 6, true}},
        {true, ONION, {1, 5, 6, true}},
        {false, CARROT, {1, 5, 2, false}},
        {false, ONION, {1, 0, 2, false}}}},
  };
  for (const auto& seq : cases) {
    SCOPED_TRACE(seq.name);
    GameHarness h(kFrame);
    Rig rig(h);
    for (size_t i = 0; i < seq.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const BoostStep& s = seq.steps[i];
      // No frame is stepped before the checks, so a boost must take hold within the call itself.
      rig.c->SetBoostType(s.enable, s.type);
      EXPECT_FLOAT_EQ(rig.c->cutSizeAddValue, s.after.cutFactor);
      EXPECT_FLOAT_EQ(rig.CutRadius(), 0.2f * s.after.cutFactor);
      EXPECT_EQ(rig.CutterPlace(), kCutterStart);
      EXPECT_EQ(rig.c->powerAddValue, s.after.power);
      EXPECT_FLOAT_EQ(rig.bagCapsule->radius, s.after.bagRadius);
      EXPECT_EQ(rig.c->ps_Booster->Owner().ActiveSelf(), s.after.effect);
    }
  }
}

// --- Car mode ------------------------------------------------------------------------

TEST(CharacterBoosts, AFullMeterTurnsTheMowerIntoACarForTenSeconds) {
  GameHarness h(kFrame);
  Rig rig(h);
  Character& c = *rig.c;
  SceneObject& camera = h.Make("Main Camera");
  camera.Add<Camera>().isMain = true;
  auto& follow = camera.Add<SimpleCamFollow>();
  // Size 4 adds 0.05 x 4 = 0.2 to the radius in car mode; the reset below expects plain 0.2, so
  // the term does not outlast it.
  c.LevelSizeMower(4);
  rig.CutToFull();
  EXPECT_GT(follow.Pull(), 0);
  EXPECT_LT(follow.Pull(), 0.1f) << "the view eases out from here, no jump";

  EXPECT_FLOAT_EQ(c.currentBoost, 40);
  EXPECT_TRUE(c.IsBoosted());
  EXPECT_TRUE(rig.caption->ActiveSelf()) << "the HUD's boost banner";
  EXPECT_TRUE(rig.boostFx->IsPlaying());
  EXPECT_EQ(rig.CutterPlace(), Vector3::Zero()) << "the volume sits at the vehicle's centre";
  EXPECT_FLOAT_EQ(rig.CutRadius(), 0.8f) << "(0.2 + 0.05 x 4) x 2";
  EXPECT_EQ(c.powerAddValue, 30);
  EXPECT_TRUE(rig.IsCar());
  EXPECT_EQ(rig.motor->Clip(), c.engine2.value);
  EXPECT_TRUE(rig.motor->IsPlaying());
  EXPECT_FLOAT_EQ(rig.bar->Value(), 40) << "the bar shows the full meter once";

  // From here the meter holds and the bar is left alone, cutting or not.
  rig.bar->SetValue(13);
  // Ends 0.2 s before the 10 s reset. Cutting all the while shows that the meter is held, not
  // merely idle.
  rig.CutFor(9.8f);
  EXPECT_FLOAT_EQ(c.currentBoost, 40);
  // 13 is an arbitrary mark: any write to the bar during car mode would replace it.
  EXPECT_FLOAT_EQ(rig.bar->Value(), 13);
  EXPECT_FLOAT_EQ(c.speed, 6) << "every cut drives at base speed";
  EXPECT_TRUE(rig.IsCar());
  EXPECT_EQ(follow.Pull(), 1) << "the camera's speed cue";

  h.StepSeconds(0.3f);  // past 10 s: the reset
  EXPECT_EQ(c.currentBoost, 0);
  EXPECT_TRUE(rig.IsMower());
  EXPECT_EQ(rig.CutterPlace(), kCutterStart);
  EXPECT_FLOAT_EQ(rig.CutRadius(), 0.2f);
  EXPECT_EQ(c.powerAddValue, 0);
  EXPECT_EQ(rig.motor->Clip(), c.engine1.value);
  EXPECT_TRUE(rig.motor->IsPlaying());
  EXPECT_FALSE(rig.boostFx->IsPlaying());
  // The reset came about 0.1 s ago, so the bar is caught part of the way from 13 down to 0.
  EXPECT_GT(rig.bar->Value(), 0) << "the bar tweens to 0 over 1 s";
  EXPECT_LT(rig.bar->Value(), 13);
  // IsBoosted covers the cooldown as well as car mode, so it stays true here although the mower is
  // back.
  EXPECT_TRUE(c.IsBoosted()) << "cooling down";
  EXPECT_LT(follow.Pull(), 1) << "the view eases back";

  rig.CutFor(0.96f);  // 11.06 s: still cooling down, the meter does not run yet
  EXPECT_EQ(c.currentBoost, 0);
  EXPECT_FLOAT_EQ(rig.bar->Value(), 0);
  EXPECT_TRUE(c.IsBoosted());
  rig.CutFor(0.1f);  // 11.16 s
  EXPECT_FALSE(c.IsBoosted());
  EXPECT_EQ(follow.Pull(), 0);
  // 50 more cuts at about 0.02 each. The bounds leave room for the few cuts of the previous 0.1 s
  // that may already have counted.
  rig.CutFor(1);
  EXPECT_GT(c.currentBoost, 0.9f) << "the meter runs again from 0";
  EXPECT_LT(c.currentBoost, 1.1f);
  EXPECT_FLOAT_EQ(rig.bar->Value(), c.currentBoost);
}

struct CarRadiusCase {
  const char* name;
  bool radish;
  int mowerSize;
  // Set on the Cutter through AddRadishBoost, apart from the factor that SetBoostType keeps on the
  // Character; the two multiply.
  float radishBoost;  // the volume's own factor
  float carRadius;
  float afterRadius;
};

// Radius in car mode is (0.2 x radish factor + 0.05 x mower size) x 2 x own factor. Radish with
// size 2: (0.3 + 0.1) x 2 = 0.8. Own factor 2 with size 4: (0.2 + 0.2) x 2 x 2 = 1.6, and 0.2 x 2
// = 0.4 afterwards.
TEST(CharacterBoosts, CarModeRadiusIsTwiceTheCutPlusTheMowerSizeTerm) {
  const CarRadiusCase cases[] = {
      {"default tuning, mower size 4", false, 4, 1, 0.8f, 0.2f},
      {"no mower size", false, 0, 1, 0.4f, 0.2f},
      {"radish running when car mode begins", true, 0, 1, 0.6f, 0.3f},
      {"radish and mower size 2", true, 2, 1, 0.8f, 0.3f},
      {"the volume's own factor applies on top", false, 4, 2, 1.6f, 0.4f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameHarness h(kFrame);
    Rig rig(h);
    rig.cutter->AddRadishBoost(k.radishBoost);
    rig.c->LevelSizeMower(k.mowerSize);
    // Nothing here switches the radish off again, which is why its rows expect 0.3 after car mode.
    if (k.radish) rig.c->SetBoostType(true, BoostType::RADISH);
    rig.CutToFull();
    EXPECT_NEAR(rig.CutRadius(), k.carRadius, 1e-5f);
    // The field and the collider must agree, whichever of them a caller reads.
    EXPECT_FLOAT_EQ(rig.cutter->cutSize, rig.CutRadius());
    h.StepSeconds(10);
    EXPECT_NEAR(rig.CutRadius(), k.afterRadius, 1e-5f);
  }
}

struct RadishInCarCase {
  const char* name;
  bool releasedInCar;  // false: it was running before and ends during car mode
  float radius;        // for the rest of car mode
};

// Either change to a radish recomputes the volume as for the mower, 0.2 x factor at its starting
// place, while the body stays a car. Car mode does not enlarge it again.
TEST(CharacterBoosts, ARadishStartingOrEndingInCarModeGivesTheMowerVolumeBack) {
  const RadishInCarCase cases[] = {
      {"released during car mode", true, 0.3f},
      {"ending during car mode", false, 0.2f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    GameHarness h(kFrame);
    Rig rig(h);
    if (!k.releasedInCar) rig.c->SetBoostType(true, BoostType::RADISH);
    rig.CutToFull();
    h.StepSeconds(2);
    // The flag doubles as the switch: true starts a radish now, false ends the one started before
    // car mode.
    rig.c->SetBoostType(k.releasedInCar, BoostType::RADISH);
    // 7 s in all, still inside the 10 s of car mode.
    h.StepSeconds(5);
    EXPECT_TRUE(rig.IsCar());
    EXPECT_EQ(rig.CutterPlace(), kCutterStart);
    EXPECT_FLOAT_EQ(rig.CutRadius(), k.radius);
  }
}

// The bonus runs 5, 5 + 30 = 35, then 0 when car mode ends, not back to the onion's 5. Ending the
// onion still takes its 5 off, and no floor stops that at 0.
TEST(CharacterBoosts, AnOnionRunningWhenCarModeEndsLeavesTheBonusAtMinusFive) {
  GameHarness h(kFrame);
  Rig rig(h);
  Character& c = *rig.c;
  FieldSpec fieldSpec;
  fieldSpec.levelGrass = 1;
  fieldSpec.position = {50, 0, 50};
  // The field lies far from the vehicle and is listed by hand, so the cut raised below has a grass
  // level to compare with.
  rig.cutter->drawers.emplace_back(&MakeField(h, fieldSpec));

  c.SetBoostType(true, BoostType::ONION);
  rig.CutToFull();
  EXPECT_EQ(c.powerAddValue, 35);
  // Past the reset at 10 s but still in the cooldown.
  h.StepSeconds(10.2f);
  EXPECT_EQ(c.powerAddValue, 0) << "80 taken off: the onion's bonus goes with the car's";
  c.SetBoostType(false, BoostType::ONION);
  EXPECT_EQ(c.powerAddValue, -5);

  Cutter::OnStartGrassCut.Raise();  // grass of the vehicle's own level: deficit 0 + 5
  // Well under the base speed of 6: a bonus of -5 slows the vehicle on grass of its own level just
  // as a shortfall of five levels would.
  EXPECT_NEAR(c.speed, 2.82f, 1e-4f);
  EXPECT_NEAR(c.turnSmoothTime, 0.4738f, 1e-4f);
}

}  // namespace
}  // namespace platform::testing
