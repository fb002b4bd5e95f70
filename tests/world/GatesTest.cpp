// Locked gates: only the vehicle ("Player") carrying a key opens one; the lock animates at
// once, the gate opens and the way is free 3 s later, and the key stays with the vehicle.
#include "world/Gates.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"
#include "vehicle/Character.h"

namespace platform::testing {
namespace {

// Fifty frames make a second, so the 3 s delay of a gate spans 150 steps.
constexpr float kFrame = 0.02f;
const Vector3 kFar{0, 0, -12};
const Vector3 kInTrigger{0, 0, -1.6f};  // inside the trigger, short of the blocking wall

// The gate template at the origin and a driver (the vehicle's body and Character; the
// Character stays disabled, the test places the body).
struct GateScene {
  // The gate stands unrotated at the origin, so the two positions above hold in its own space as
  // well. The closing step runs one frame with the driver at z = -12, which makes a later Enter a
  // fresh arrival in the trigger.
  GateScene(GameHarness& harness, const char* tag) : h(harness) {
    gateObject = &Spawn(*Template::Load("gate").Value(), Vector3{0, 0, 0}, Quaternion::Identity());
    gate = gateObject->Get<Gates>();
    driver = &h.Make("Vehicle");
    driver->SetTag(tag);
    driver->SetPosition(kFar);
    auto& body = driver->Add<CharacterBody>();
    body.radius = 0.75f;
    body.height = 1.5f;
    body.center = {0, 0.75f, 0};
    character = &driver->Add<Character>();
    character->SetEnabled(false);
    h.Step();
  }
  void Enter() {
    driver->SetPosition(kInTrigger);
    h.Step();
  }
  void Leave() {
    driver->SetPosition(kFar);
    h.Step();
  }
  // The state of the gate is read from what it switches: an animator that is off has not played
  // yet. The lock and the leaves have separate animators, so "unlocked but not open" can be told
  // apart during the delay.
  bool Locked() const { return !gate->lockerAnimator->Enabled(); }
  bool Open() const { return gate->gateAnimator->Enabled(); }
  bool Blocked() const { return gate->collision->ActiveSelf(); }

  GameHarness& h;
  SceneObject* gateObject;
  Gates* gate;
  SceneObject* driver;
  Character* character;
};

TEST(Gates, TheTemplateStandsShutWithBothAnimatorsOff) {
  GameHarness h(kFrame);
  GateScene s(h, "Player");
  ASSERT_TRUE(s.gate->lockerAnimator && s.gate->gateAnimator && s.gate->collision);
  EXPECT_TRUE(s.Locked());
  EXPECT_FALSE(s.Open());
  EXPECT_TRUE(s.Blocked());
  EXPECT_FALSE(s.gate->startUnlock);
}

// Each of the two conditions is broken on its own: the right tag without a key, then a key under
// two other tags. A gate that checked only one of them would fail at least one row.
TEST(Gates, OnlyThePlayerCarryingAKeyUnlocks) {
  struct Case {
    const char* name;
    const char* tag;
    bool key;
    bool opens;
  };
  const Case cases[] = {
      {"the vehicle with a key", "Player", true, true},
      {"the vehicle without a key", "Player", false, false},
      {"another object with a key", "Untagged", true, false},
      {"the cutting volume with a key", "Cutter", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    GateScene s(h, c.tag);
    // Set before Enter, because startUnlock is expected to show the decision after that single
    // frame.
    s.character->findKey = c.key;
    s.Enter();
    EXPECT_EQ(s.gate->startUnlock, c.opens);
    EXPECT_EQ(!s.Locked(), c.opens) << "the lock animates at once";
    EXPECT_FALSE(s.Open()) << "the gate itself waits";
    EXPECT_TRUE(s.Blocked());
    // Passes the 3 s delay by 0.1 s, or five frames, so rounding in the summed frame times cannot
    // decide the result. The refused cases wait just as long, to show that nothing was started
    // late.
    h.StepSeconds(3.1f);
    EXPECT_EQ(s.Open(), c.opens);
    EXPECT_EQ(s.Blocked(), !c.opens);
    EXPECT_EQ(s.character->findKey, c.key) << "the gate never takes the key";
  }
}

TEST(Gates, TheWayIsFreedThreeSecondsAfterTheUnlockAndTheLeavesSwingOpen) {
  GameHarness h(kFrame);
  GateScene s(h, "Player");
  s.character->findKey = true;
  SceneObject* hingeL = s.gateObject->Find("Leaves/HingeL");
  ASSERT_TRUE(hingeL);
  Quaternion shut = hingeL->LocalRotation();
  s.Enter();
  s.Leave();  // driving away does not stop the opening
  // Enter and Leave took a frame each, so this ends about 2.94 s after the vehicle was put in the
  // trigger, and the next wait of 0.2 s ends at about 3.14 s. The two checks enclose the 3 s mark
  // from both sides.
  h.StepSeconds(2.9f);
  EXPECT_TRUE(s.Blocked());
  EXPECT_FALSE(s.Open());
  EXPECT_EQ(hingeL->LocalRotation(), shut);
  h.StepSeconds(0.2f);
  EXPECT_FALSE(s.Blocked());
  EXPECT_TRUE(s.Open());
  h.StepSeconds(2);
  EXPECT_NEAR(Quaternion::Angle(shut, hingeL->LocalRotation()), 100, 0.5f) << "the leaf stands open";
  EXPECT_TRUE(s.character->findKey);
}

TEST(Gates, AVehicleTurnedAwayWithoutAKeyMayComeBackWithOne) {
  GameHarness h(kFrame);
  GateScene s(h, "Player");
  for (int i = 0; i < 3; ++i) {
    s.Enter();
    s.Leave();
  }
  // Longer than the 3 s delay, so an unlock wrongly begun by one of the three visits would have
  // opened the gate by now.
  h.StepSeconds(4);
  EXPECT_TRUE(s.Locked());
  EXPECT_TRUE(s.Blocked());
  s.character->findKey = true;  // picked up in the grass meanwhile
  s.Enter();
  EXPECT_FALSE(s.Locked());
  h.StepSeconds(3.1f);
  EXPECT_FALSE(s.Blocked());
}

TEST(Gates, TheBlockingWallStopsTheVehicleUntilTheGateOpens) {
  GameHarness h(kFrame);
  GateScene s(h, "Player");
  s.character->findKey = true;
  auto* body = s.driver->Get<CharacterBody>();
  s.Enter();
  // Unhindered, the body would go from z = -1.6 to 1.4. Move returns the distance really covered,
  // so less than 1 means that the wall cut it short.
  Vector3 moved = body->Move({0, 0, 3});
  EXPECT_LT(moved.z, 1.0f) << "shut: the body stops at the blocking wall";
  h.StepSeconds(3.1f);
  // The first Move may have left the body against the wall. Starting again from the same spot
  // makes the two distances comparable.
  s.driver->SetPosition(kInTrigger);
  h.Step();
  moved = body->Move({0, 0, 3});
  EXPECT_NEAR(moved.z, 3.0f, 1e-3f) << "open: the way through is free";
}

}  // namespace
}  // namespace platform::testing
