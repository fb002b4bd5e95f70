/*
 * Drives a Character through a simulated game, one fixed frame at a time, and checks its movement,
 * its reaction to cut grass, its boost meter, its saved level and its upgrade models. MakeVehicle
 * builds the scene for each test and returns a Rig of pointers into it. Tests then hold the stick,
 * raise Cutter::OnStartGrassCut or call an upgrade method, step the harness, and read the state
 * back. The cut event is shared by all rigs rather than owned by one, so raising it reaches
 * whichever vehicles are subscribed. Settings meant for the first frame have to be made before the
 * first step.
 */
#include "vehicle/Character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "grass/Cutter.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Mathf.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "gamesupport/GameFixtures.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame

// A vehicle as a level builds it: body, engine sound, animator, cutting volume, the
// main camera (turned by `cameraYaw`) and the joystick, with the default tuning.
struct Rig {
  // These pointers are borrowed from objects made through the harness, and nothing in Rig frees
  // them. They must not be used once the vehicle has been destroyed and a frame stepped.
  SceneObject* vehicle = nullptr;
  Character* character = nullptr;
  Cutter* cutter = nullptr;
  ui::Joystick* stick = nullptr;
  AudioSource* motor = nullptr;
  Animator* anim = nullptr;
  std::shared_ptr<CharacterConfig> tuning;  // the vehicle's own copy, free to change
};

// Grass cut under the vehicle every frame for `seconds`.
void CutFor(GameHarness& h, float seconds) {
  // Adding 0.5 rounds to the nearest frame. A quotient that lands just under a whole number, such
  // as 29.9999 for 0.6 s, would otherwise be truncated and lose a frame.
  int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) {
    // The event is raised before the step, so the frame about to run already counts as cutting.
    // Raising it every frame keeps restarting the 0.2 s wait that ends a streak.
    Cutter::OnStartGrassCut.Raise();
    h.Step();
  }
}

// Pass `start` as false when a test has to change fields or tuning before the vehicle's first
// frame, which reads them. Otherwise one frame has already run on return, and the vehicle is at
// base speed with its cutting volume sized.
Rig MakeVehicle(GameHarness& h, float cameraYaw = 0, bool start = true) {
  SceneObject& cam = h.Make("Main Camera");
  cam.SetEulerAngles({40, cameraYaw, 0});
  cam.Add<Camera>().isMain = true;
  auto& stick = h.MakeWith<ui::Joystick>("Joystick");

  Rig rig;
  SceneObject& v = h.Make("Vehicle");
  v.SetTag("Player");
  v.Add<CharacterBody>();
  rig.motor = &v.Add<AudioSource>();
  rig.motor->SetClip(ClipLibrary::Get("mower_engine"));
  rig.motor->SetLoop(true);
  // The quiet level the engine returns to after a streak; the engine test expects 0.1 again at its
  // end.
  rig.motor->SetVolume(0.1f);
  rig.anim = &v.Add<Animator>();
  auto& c = v.Add<Character>();
  rig.tuning = std::make_shared<CharacterConfig>();
  // The rig and the vehicle hold the same config object, so a change made through `rig.tuning`
  // before the first frame reaches the vehicle.
  c.config.value = rig.tuning;
  c.joystick = &stick;
  c.anim = rig.anim;
  c.cutSize = 1.5f;
  SceneObject& cutterObject = h.Make("Cutter", &v);
  cutterObject.SetLocalPosition({0, 0.3f, 1.2f});
  auto& capsule = cutterObject.Add<CapsuleCollider>();
  capsule.isTrigger = true;
  rig.cutter = &cutterObject.Add<Cutter>();
  rig.vehicle = &v;
  rig.character = &c;
  rig.stick = &stick;
  if (start) h.Step();
  return rig;
}

float Yaw(const SceneObject& o) { return o.EulerAngles().y; }

TEST(CharacterStart, FirstFrameSizesTheCuttingVolumeAndSetsTheBaseTuning) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h, 0, false);
  rig.character->cutSize = 0.8f;
  rig.character->cutSizeAddValue = 1.5f;
  rig.tuning->baseSpeed = 7;
  rig.tuning->baseTurnSmoothTime = 0.3f;
  rig.cutter->Owner().SetLocalPosition({0, 0, 0});  // wherever it was moved, it starts at its start position
  h.Step();
  // 0.8 * 1.5 = 1.2: the added value multiplies the size, it is not summed to 2.3. The trigger
  // capsule's radius has to match, or the volume would reach a different width than the cutter
  // reports.
  EXPECT_FLOAT_EQ(rig.cutter->cutSize, 1.2f);
  EXPECT_FLOAT_EQ(rig.cutter->Get<CapsuleCollider>()->radius, 1.2f);
  EXPECT_EQ(rig.cutter->Owner().LocalPosition(), Vector3(0, 0.3f, 1.2f));
  EXPECT_FLOAT_EQ(rig.character->speed, 7);
  EXPECT_FLOAT_EQ(rig.character->turnSmoothTime, 0.3f);
  EXPECT_EQ(rig.character->motorSound.Get(), rig.motor);
}

// --- Driving -----------------------------------------------------------------------

struct HeadingCase {
  const char* name;
  float cameraYaw;
  Vector2 stick;
  // The stick's angle clockwise from up, plus the camera's yaw. Down-left is 180 + 45 = 225 with
  // the camera north; right with the camera at 180 gives 90 + 180 = 270.
  float heading;  // degrees: where the vehicle moves from the first frame on
};

TEST(CharacterDrive, MovesAlongTheCameraRelativeHeadingAtOnceWhileTheYawCatchesUp) {
  const HeadingCase cases[] = {
      {"up, camera north", 0, {0, 1}, 0},
      {"right, camera north", 0, {1, 0}, 90},
      {"down-left, camera north", 0, {-0.5f, -0.5f}, 225},
      {"up, camera east", 90, {0, 1}, 90},
      {"right, camera south", 180, {1, 0}, 270},
      {"barely pushed up-right, camera west", 270, {0.03f, 0.03f}, 315},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    Rig rig = MakeVehicle(h, c.cameraYaw);
    rig.stick->Hold(c.stick);
    Vector3 before = rig.vehicle->Position();
    h.Step();
    Vector3 moved = rig.vehicle->Position() - before;
    // Base speed 6 for one 0.02 s frame is 0.12 units along the heading. The stick's length plays
    // no part: the barely pushed case, at 0.03 on each axis, has to cover the same 0.12.
    Vector3 expected = Quaternion::Euler(0, c.heading, 0) * Vector3::Forward() * 6.0f * kFrame;
    EXPECT_NEAR(moved.x, expected.x, 1e-4f) << "full base speed, however far the stick is pushed";
    EXPECT_NEAR(moved.z, expected.z, 1e-4f);
    EXPECT_NEAR(moved.y, 0, 1e-5f);
    // At heading 0 the vehicle already faces the right way, so there is no lag to see. DeltaAngle
    // takes the shortest way round, which keeps 359.9 and 0 only 0.1 apart.
    if (c.heading != 0) {
      EXPECT_GT(std::abs(Mathf::DeltaAngle(Yaw(*rig.vehicle), c.heading)), 1.0f) << "the yaw is smoothed";
    }
    h.StepSeconds(2);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(*rig.vehicle), c.heading), 0, 0.5f) << "the yaw settles on the heading";
    EXPECT_FLOAT_EQ(rig.anim->GetFloat("speed"), 1);
    EXPECT_FLOAT_EQ(rig.character->GetSpeed(), 1);
  }
}

TEST(CharacterDrive, SteeredWheelsPointAlongTheHeadingWithoutSmoothing) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h, 30);
  SceneObject& left = h.Make("WheelPos", rig.vehicle);
  SceneObject& right = h.Make("WheelPos2", rig.vehicle);
  rig.character->wheelPos = &left;
  rig.character->wheelPos2 = &right;
  rig.stick->Hold({1, 0});  // 90 + 30
  h.Step();
  // The wheel objects sit half a turn away from the heading: 120 - 180 = -60. Their yaw may
  // equally read as 300, and DeltaAngle treats the two as the same.
  EXPECT_NEAR(Mathf::DeltaAngle(Yaw(left), 120 - 180), 0, 0.01f);
  EXPECT_NEAR(Mathf::DeltaAngle(Yaw(right), 120 - 180), 0, 0.01f);
}

TEST(CharacterDrive, ReleasingStopsAtOnceAndKeepsTheYaw) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  rig.stick->Hold({1, 0});
  h.StepSeconds(0.1f);  // turning, not yet round
  rig.stick->Release();
  // Position and yaw are taken after the release but before the next step, so any movement or
  // turning left over from driving would show up in that one frame.
  Vector3 at = rig.vehicle->Position();
  float yaw = Yaw(*rig.vehicle);
  h.Step();
  EXPECT_EQ(rig.vehicle->Position(), at) << "no inertia";
  EXPECT_FLOAT_EQ(Yaw(*rig.vehicle), yaw);
  EXPECT_FLOAT_EQ(rig.anim->GetFloat("speed"), 0);
  EXPECT_FLOAT_EQ(rig.character->GetSpeed(), 0);
}

TEST(CharacterDrive, LockMoveFreezesTurningMovingTheAnimatorAndTheMeter) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  rig.stick->Hold({1, 0});
  Cutter::OnStartGrassCut.Raise();  // the meter now runs at 1 per second
  h.StepSeconds(0.1f);
  // Without a meter already above zero, the later check that it stays put would also pass for a
  // meter that never ran.
  ASSERT_GT(rig.character->currentBoost, 0);
  rig.character->lockMove = true;
  Vector3 at = rig.vehicle->Position();
  float yaw = Yaw(*rig.vehicle);
  float meter = rig.character->currentBoost;
  h.StepSeconds(0.1f);  // still inside the streak's 0.2 s: rate 1 had the lock not held it
  EXPECT_EQ(rig.vehicle->Position(), at);
  EXPECT_FLOAT_EQ(Yaw(*rig.vehicle), yaw);
  EXPECT_FLOAT_EQ(rig.anim->GetFloat("speed"), 0);
  EXPECT_FLOAT_EQ(rig.character->currentBoost, meter);

  rig.character->lockMove = false;
  h.Step();
  EXPECT_NE(rig.vehicle->Position(), at) << "driving resumes with the lock cleared";
}

// --- Grass-cut reaction --------------------------------------------------------------

struct SlowdownCase {
  const char* name;
  int grassLevel;  // 0: no field under the volume
  int vehicleLevel;
  int speedLevel;
  int powerAdd;
  // Expected speed is (6 + 0.1 * speedLevel) * (1 - s), where s = 0.33 + 0.4 per level of deficit
  // - 0.04 per point of powerAdd. Level-2 grass against level 1 gives s = 0.73 and 6 * 0.27 =
  // 1.62. At level 3, s = 1.13 would turn the speed negative, so it stops at a crawl of 0.5 + 0.1
  // * speedLevel.
  float speed;
  // Expected smoothing time is 0.23 * (1 + 2 * s) with the same s: 0.23 * 1.66 = 0.3818 for no
  // deficit. It isn't capped when the speed reaches its crawl. The row with a bonus of 11 leaves
  // both formulas, which would give about 1.98 for speed; it expects 6 and 0.1 instead.
  float turn;
};

TEST(CharacterCut, SlowdownFollowsThePowerDeficit) {
  // A surplus of power earns nothing: stronger vehicles get the same 0.33 slowdown as an even
  // match, and so does a cut with no field reported. The last three rows have level differences
  // that don't fit in 32 bits, so a plain int subtraction would overflow and could turn a huge
  // deficit into a surplus.
  const SlowdownCase cases[] = {
      {"level-1 grass", 1, 1, 0, 0, 4.02f, 0.3818f},
      {"level-2 grass", 2, 1, 0, 0, 1.62f, 0.5658f},
      {"level-3 grass: crawl", 3, 1, 0, 0, 0.5f, 0.7498f},
      {"level-3 grass, speed level 3: faster crawl", 3, 1, 3, 0, 0.8f, 0.7498f},
      {"speed level 5", 1, 1, 5, 0, 4.355f, 0.3818f},
      {"weaker grass: plain slowdown", 1, 3, 0, 0, 4.02f, 0.3818f},
      {"no field reported", 0, 1, 0, 0, 4.02f, 0.3818f},
      {"onion bonus on level-2 grass", 2, 1, 0, 5, 2.82f, 0.4738f},
      {"car-mode bonus on level-3 grass", 3, 1, 4, 11, 6.0f, 0.1f},
      // Levels from a scene, a save file or a preference can be anything a 32-bit value holds.
      {"the strongest grass a scene can hold: crawl", INT32_MAX, 1, 0, 0, 0.5f, 0.23f * (1 + 2 * 85899346.0f)},
      {"a vehicle level far below any grass: crawl", 1, INT32_MIN, 0, 0, 0.5f, 0.23f * (1 + 2 * 85899346.0f)},
      {"a vehicle far above the weakest grass: plain slowdown", INT32_MIN + 1, INT32_MAX, 0, 0, 4.02f, 0.3818f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    Rig rig = MakeVehicle(h);
    if (c.grassLevel != 0) {
      FieldSpec fieldSpec;
      fieldSpec.levelGrass = c.grassLevel;
      fieldSpec.position = {50, 0, 50};
      // The field is put into the cutter's list by hand and stands well away from the vehicle, so
      // its grass level reaches the handler without any collision having to happen.
      rig.cutter->drawers.emplace_back(&MakeField(h, fieldSpec));
    }
    rig.character->levelCharacter = c.vehicleLevel;
    rig.character->levelIncSpeed = c.speedLevel;
    rig.character->powerAddValue = c.powerAdd;
    // The handler runs inside Raise, so the new speed can be read without stepping a frame.
    Cutter::OnStartGrassCut.Raise();
    EXPECT_NEAR(rig.character->speed, c.speed, 1e-4f);
    // The tolerance grows with the value. In the crawl rows the time is near 39.5 million, where
    // neighbouring floats are 4 apart and a fixed 1e-4 would demand an exact match.
    EXPECT_NEAR(rig.character->turnSmoothTime, c.turn, 1e-4f * std::max(1.0f, c.turn));
    EXPECT_FLOAT_EQ(rig.character->currentMultyBoost, 1);
  }
}

TEST(CharacterCut, SpeedUpgradesCountOnlyFromTheEndOfTheFirstStreak) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  rig.character->LevelSpeedInc(5);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(rig.character->speed, 6) << "before the first cut: base speed";
  EXPECT_FLOAT_EQ(rig.character->turnSmoothTime, 0.23f);

  Cutter::OnStartGrassCut.Raise();
  h.StepSeconds(0.1f);
  Cutter::OnStartGrassCut.Raise();  // the streak goes on: the reset waits again
  // 0.26 s after the first cut but only 0.16 s after the second. A wait that was not restarted
  // would have ended by now and put the speed back up.
  h.StepSeconds(0.16f);
  // 4.355 is 6.5 * 0.67: the upgrade already counts in the slowed speed during the streak,
  // although the vehicle drove at plain 6 before it.
  EXPECT_NEAR(rig.character->speed, 4.355f, 1e-4f) << "0.2 s have not passed since the last cut";
  h.StepSeconds(0.06f);
  EXPECT_NEAR(rig.character->speed, 6.5f, 1e-4f) << "upgraded speed once cutting stops";
  EXPECT_FLOAT_EQ(rig.character->turnSmoothTime, 0.23f);
  // The end of the streak also switches the meter's rate from 1 to -0.5, so slowdown and meter
  // change together.
  EXPECT_FLOAT_EQ(rig.character->currentMultyBoost, -0.5f);
}

TEST(CharacterCut, EngineRevsUpForAStreakAndSettlesAfterIt) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  // 40 cut events in a row must count as one streak: pitch and volume climb to their targets once
  // and stay there instead of rising further with each event.
  for (int i = 0; i < 40; ++i) {  // 0.8 s of cutting
    Cutter::OnStartGrassCut.Raise();
    h.Step();
  }
  EXPECT_NEAR(rig.motor->Pitch(), 1.8f, 1e-4f);
  EXPECT_NEAR(rig.motor->Volume(), 0.2f, 1e-4f);
  // 0.2 s for the streak to end, then 0.55 s for pitch and volume to glide back down.
  h.StepSeconds(0.2f + 0.55f);
  EXPECT_NEAR(rig.motor->Pitch(), 1, 1e-4f);
  EXPECT_NEAR(rig.motor->Volume(), 0.1f, 1e-4f);
}

// --- Boost meter ---------------------------------------------------------------------

TEST(CharacterBoost, MeterTimeline) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  h.StepSeconds(3);
  EXPECT_EQ(c.currentBoost, 0) << "rate 0 before the first cut";
  EXPECT_EQ(c.currentMultyBoost, 0);

  CutFor(h, 30);
  // The 0.05 margin allows for a couple of frames of 0.02 s, since the exact frame on which a rate
  // changes may shift by one.
  EXPECT_NEAR(c.currentBoost, 30, 0.05f) << "1 per second while cutting, standing still too";
  h.StepSeconds(0.2f);
  EXPECT_NEAR(c.currentBoost, 30.2f, 0.05f) << "and for 0.2 s after the last cut";
  h.StepSeconds(20);
  EXPECT_NEAR(c.currentBoost, 20.2f, 0.05f) << "then drains at 0.5 per second";

  // 20.2 + 19.5 = 39.7, just short of full. The next 0.6 s would reach 40.3, so the meter has to
  // be cut off at 40.
  CutFor(h, 19.5f);
  EXPECT_LT(c.currentBoost, 40);
  CutFor(h, 0.6f);
  EXPECT_FLOAT_EQ(c.currentBoost, 40) << "full at 40, held there";
  CutFor(h, 2);
  EXPECT_FLOAT_EQ(c.currentBoost, 40);
}

TEST(CharacterBoost, FortySecondsOfCuttingFillsTheMeterIntoCarMode) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  // 1990 frames, leaving the meter about 0.2 short; the 10 frames that follow complete it.
  // Checking both sides pins the switch to car mode to the moment the meter fills.
  CutFor(h, 39.8f);
  EXPECT_LT(c.currentBoost, 40);
  CutFor(h, 0.2f);
  EXPECT_FLOAT_EQ(c.currentBoost, 40);
  EXPECT_TRUE(c.lockTakeBoost) << "a full meter enters car mode";
}

TEST(CharacterBoost, AMeterLeftShortOfFullDrainsToZero) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  // 38 s plus the 0.2 s tail stays under 40, so car mode, which would hold the meter, isn't
  // entered. After 76 s of draining 38 is gone and about 0.2 is left, which the next second uses
  // up.
  CutFor(h, 38);
  h.StepSeconds(0.2f + 76);  // 38.2 at 0.5 per second
  EXPECT_GT(c.currentBoost, 0);
  h.StepSeconds(1);
  EXPECT_EQ(c.currentBoost, 0) << "clamped at 0, never below";
  h.StepSeconds(5);
  EXPECT_EQ(c.currentBoost, 0);
  EXPECT_FALSE(c.lockTakeBoost);
}

TEST(CharacterBoost, CarModeHoldsTheMeter) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Cutter::OnStartGrassCut.Raise();
  h.StepSeconds(0.1f);
  rig.character->lockTakeBoost = true;
  float meter = rig.character->currentBoost;
  // One second runs past the end of the streak, so the check covers both rates: the meter must
  // neither rise at 1 nor drain at 0.5. The comparison is exact because a held meter is not
  // touched at all.
  h.StepSeconds(1);
  EXPECT_EQ(rig.character->currentBoost, meter);
}

// --- Lifetime ------------------------------------------------------------------------

TEST(CharacterCut, ADestroyedVehicleIsNeverCalledByTheCutEvent) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  size_t listeners = Cutter::OnStartGrassCut.Count();
  // Kept to look at the vehicle after Destroy. It may be read only until the next step, which
  // frees the object.
  Character* c = rig.character;
  h.world().Destroy(*rig.vehicle);
  Cutter::OnStartGrassCut.Raise();  // same frame: the object still exists, but is gone for the game
  EXPECT_FLOAT_EQ(c->speed, 6) << "not slowed: the handler did not run";
  EXPECT_EQ(c->currentMultyBoost, 0);
  h.Step();  // freed now
  // The count must drop, not just the handler stay quiet: a subscription left behind would point
  // at freed memory.
  EXPECT_LT(Cutter::OnStartGrassCut.Count(), listeners);
  Cutter::OnStartGrassCut.Raise();  // would touch freed memory if still subscribed
  Rig next = MakeVehicle(h);
  Cutter::OnStartGrassCut.Raise();
  EXPECT_NEAR(next.character->speed, 4.02f, 1e-4f) << "the next scene's vehicle still hears it";
}

TEST(CharacterSave, LevelUpsAreSavedWithTheVehicle) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  for (int i = 0; i < 3; ++i) rig.character->LevelUp();
  EXPECT_EQ(rig.character->levelCharacter, 4);
  h.Restart();
  // No level is set by hand here, and a fresh vehicle starts at 1, so the 4 can only come from
  // what LevelUp stored before the restart.
  Rig again = MakeVehicle(h);
  EXPECT_EQ(again.character->levelCharacter, 4);
  again.character->levelCharacter = INT32_MAX;  // as a save file may hold it
  // Adding 1 to INT32_MAX would be signed overflow, which is undefined in C++, so LevelUp has to
  // stop before the addition.
  again.character->LevelUp();
  EXPECT_EQ(again.character->levelCharacter, INT32_MAX) << "the level stops at the top";
}

// --- Upgrades ------------------------------------------------------------------------

struct ModelRig {
  std::vector<SceneObject*> models;
  // Two entries per model, in order: model i owns drawers 2 * i and 2 * i + 1, its own and its
  // child part's.
  std::vector<MeshDrawer*> drawers;
};

// Builds `count` models under `parent` and appends each to `list`, one of the vehicle's own model
// lists. With an empty list, a model's index there equals its index in the returned rig, which the
// level checks rely on.
ModelRig MakeModels(GameHarness& h, SceneObject& parent, const char* name, int count,
                    std::vector<Ref<SceneObject>>& list) {
  ModelRig out;
  for (int i = 0; i < count; ++i) {
    SceneObject& m = h.Make(std::string(name) + std::to_string(i), &parent);
    m.Add<MeshHolder>().primitive = "box";
    out.drawers.push_back(&m.Add<MeshDrawer>());
    // A second part: a blade set is recoloured whole.
    SceneObject& part = h.Make("Part", &m);
    part.Add<MeshHolder>().primitive = "box";
    out.drawers.push_back(&part.Add<MeshDrawer>());
    out.models.push_back(&m);
    list.emplace_back(&m);
  }
  return out;
}

std::vector<bool> Shown(const ModelRig& r) {
  std::vector<bool> out;
  // ActiveSelf reads the model's own flag, so the result doesn't depend on whether a parent is
  // hidden.
  for (auto* m : r.models) out.push_back(m->ActiveSelf());
  return out;
}

TEST(CharacterUpgrades, MowerAndEngineShowTheirLevelsModelWithAPunch) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  ModelRig mowers = MakeModels(h, *rig.vehicle, "Deck", 4, c.mowers);
  ModelRig engines = MakeModels(h, *rig.vehicle, "Engine", 4, c.engines);

  // The argument is a zero-based place in the list: 2 shows the third of four models and hides the
  // others.
  c.LevelUpMower(2);
  c.LevelUpEndgine(0);
  EXPECT_EQ(Shown(mowers), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(Shown(engines), (std::vector<bool>{true, false, false, false}));
  h.StepSeconds(0.1f);
  EXPECT_GT(mowers.models[2]->LocalScale().x, 1.02f) << "punched";
  EXPECT_GT(engines.models[0]->LocalScale().x, 1.02f);
  h.StepSeconds(0.5f);
  EXPECT_NEAR(mowers.models[2]->LocalScale().x, 1, 1e-4f) << "back to its scale";

  c.LevelUpMower(7);
  EXPECT_EQ(Shown(mowers), (std::vector<bool>{false, false, false, false})) << "outside the list: all hidden";
  EXPECT_EQ(c.levelCharacter, 1) << "the menu raises the level, not the model swap";
}

TEST(CharacterUpgrades, BladeCountShowsOneSetInItsColourWithoutEffectAtStartUp) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  ModelRig sets = MakeModels(h, *rig.vehicle, "Set", 4, c.blades);
  auto& spinner = h.Make("Blades", rig.vehicle).Add<Animator>();
  c.bladesAnim = &spinner;
  const Color red{1, 0, 0, 1};

  // The last argument marks start-up, when saved upgrades are put back: the models and colours
  // change but the spin effect is left out.
  c.LevelCountBlades(1, red, true);
  EXPECT_EQ(Shown(sets), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(sets.drawers[2]->material.color, red) << "set 1";
  EXPECT_EQ(sets.drawers[3]->material.color, red) << "set 1's second part";
  // Drawer 0 belongs to set 0 and drawer 4 to set 2, the neighbours on either side of the
  // recoloured set.
  EXPECT_EQ(sets.drawers[0]->material.color, Color::White()) << "other sets keep their colour";
  EXPECT_EQ(sets.drawers[4]->material.color, Color::White());
  // A spin effect would have brought the speed close to 0.1 by now, so a speed of 1 shows that
  // none was started.
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(spinner.Speed(), 1) << "no spin effect";

  c.LevelCountBlades(9, red, true);
  EXPECT_EQ(Shown(sets), (std::vector<bool>{false, false, false, false}));
}

TEST(CharacterUpgrades, BladeStrengthRecoloursAndSpinsTheBladesDownAndUpAgain) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  ModelRig sets = MakeModels(h, *rig.vehicle, "Set", 4, c.blades);
  auto& spinner = h.Make("Blades", rig.vehicle).Add<Animator>();
  c.bladesAnim = &spinner;
  // Shows set 1 with the start-up flag set, so the only spin effect measured below is the one
  // LevelStrBlades starts.
  c.LevelCountBlades(1, Color::White(), true);
  const Color blue{0, 0, 1, 1};

  c.LevelStrBlades(1, blue, false);
  EXPECT_EQ(Shown(sets), (std::vector<bool>{false, true, false, false})) << "which sets show is unchanged";
  EXPECT_EQ(sets.drawers[2]->material.color, blue);
  // The effect's phases: about 0.5 s down to 0.1, 1 s of waiting, 0.5 s back up. The checks fall
  // at 0.52 s, 1.42 s and 2.12 s, at the start and end of the wait and just past the finish.
  h.StepSeconds(0.52f);
  EXPECT_NEAR(spinner.Speed(), 0.1f, 1e-3f) << "slowed almost to a stop";
  h.StepSeconds(0.9f);
  EXPECT_NEAR(spinner.Speed(), 0.1f, 1e-3f) << "waits a second";
  h.StepSeconds(0.7f);
  EXPECT_NEAR(spinner.Speed(), 1, 1e-3f) << "spun up again about 2 s after";

  // The list holds indices 0 to 3, so 4 is the first one outside. 0.3 s would land in the middle
  // of a slowdown if one had begun.
  c.LevelStrBlades(4, Color{0, 1, 0, 1}, false);
  h.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(spinner.Speed(), 1) << "a level outside the list does nothing";
}

TEST(CharacterUpgrades, OverlappingSpinEffectsEndAtFullSpeed) {
  GameHarness h(kFrame);
  Rig rig = MakeVehicle(h);
  Character& c = *rig.character;
  MakeModels(h, *rig.vehicle, "Set", 2, c.blades);
  auto& spinner = h.Make("Blades", rig.vehicle).Add<Animator>();
  c.bladesAnim = &spinner;
  c.LevelStrBlades(0, Color::White(), false);
  h.StepSeconds(0.3f);
  // The second effect starts 0.3 s into the first, while the blades are already slowing. It must
  // still end at 1, not at the reduced speed it found when it began.
  c.LevelCountBlades(1, Color::White(), false);
  // 2.2 s after the first effect began and 1.9 s after the second. The first one's end must not
  // put the blades at full speed while the second is still spinning up.
  h.StepSeconds(1.9f);
  EXPECT_LT(spinner.Speed(), 1) << "the second effect is still running";
  h.StepSeconds(0.3f);
  EXPECT_NEAR(spinner.Speed(), 1, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
