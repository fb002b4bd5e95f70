// Street cars: the speed and engine-pitch tweens, one horn per stop whatever enters the
// trigger, the first leaver restarting the car, and the car template braking for the
// vehicle before it reaches it.
#include "world/StreetCar.h"

#include <gtest/gtest.h>

#include "platform/audio/ClipLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;
const Vector3 kFar{50, 0, -50};

// A car built in code as the template builds it: a trigger reaching ahead, its own engine
// source and a horn on a child, heading along world +x.
struct CarScene {
  explicit CarScene(GameHarness& harness, float speed = 5) : h(harness) {
    SceneObject& o = h.Make("Car");
    o.SetRotation(Quaternion::Euler(0, 90, 0));
    auto& trigger = o.Add<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {2, 2, 6};
    trigger.center = {0, 1, 2};
    auto& motor = o.Add<AudioSource>();
    motor.SetClip(ClipLibrary::Get("car_engine"));
    motor.SetLoop(true);
    SceneObject& horn = h.Make("Horn", &o);
    car = &o.Add<StreetCar>();
    car->speed = speed;
    car->audioHorn = &horn.Add<AudioSource>();
    car->audioHorn->SetClip(ClipLibrary::Get("horn"));
    h.Step();
  }

  // A body (something that reports to triggers) parked out of the way.
  SceneObject& MakeBlocker(const char* name) {
    SceneObject& b = h.Make(name);
    b.SetPosition(kFar);
    b.Add<BoxCollider>().size = {1, 1, 1};
    auto& rb = b.Add<RigidBody>();
    rb.SetKinematic(true);
    rb.SetUseGravity(false);
    return b;
  }
  // Puts `b` into the car's trigger, 2 m ahead of its nose, wherever the car now is.
  void PutAhead(SceneObject& b) { b.SetPosition(car->Owner().Position() + car->Owner().Forward() * 3 + Vector3{0, 1, 0}); }

  float Pitch() const { return car->audioMotor->Pitch(); }
  bool Honking() const { return car->audioHorn->IsPlaying(); }

  GameHarness& h;
  StreetCar* car;
};

TEST(StreetCar, StartsAtRestAndReachesItsSpeedAndPitchInThreeSecondsAlongItsOwnForward) {
  struct Case {
    float speed;
  };
  for (auto c : {Case{5}, Case{12}}) {
    SCOPED_TRACE(c.speed);
    GameHarness h(kFrame);
    CarScene s(h, c.speed);
    ASSERT_TRUE(s.car->audioMotor) << "the car's own source is its engine";
    EXPECT_NE(s.car->audioMotor.Get(), s.car->audioHorn.Get());
    EXPECT_LT(s.car->currentSpeed, c.speed * 0.05f) << "a new car starts from rest";
    h.StepSeconds(1.5f);
    EXPECT_GT(s.car->currentSpeed, 0.3f * c.speed);
    EXPECT_LT(s.car->currentSpeed, c.speed);
    EXPECT_GT(s.Pitch(), 1.0f);
    EXPECT_LT(s.Pitch(), 1.2f);
    h.StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(s.car->currentSpeed, c.speed);
    EXPECT_FLOAT_EQ(s.Pitch(), 1.2f);

    // Cruising: exactly speed x time along world +x, nothing sideways.
    Vector3 before = s.car->Owner().Position();
    h.StepSeconds(1);
    Vector3 moved = s.car->Owner().Position() - before;
    EXPECT_NEAR(moved.x, c.speed, 1e-3f);
    EXPECT_NEAR(moved.z, 0, 1e-4f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_FALSE(s.Honking());
  }
}

TEST(StreetCar, BrakesWithOneHornPerStopAndTheFirstLeaverRestartsIt) {
  GameHarness h(kFrame);
  CarScene s(h);
  SceneObject& first = s.MakeBlocker("First");
  SceneObject& second = s.MakeBlocker("Second");
  h.StepSeconds(4);
  ASSERT_FLOAT_EQ(s.car->currentSpeed, 5);

  s.PutAhead(first);
  h.Step();
  EXPECT_TRUE(s.car->startStoped);
  EXPECT_TRUE(s.Honking());
  h.StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(s.car->currentSpeed, 0);
  EXPECT_FLOAT_EQ(s.Pitch(), 1.0f);
  Vector3 standing = s.car->Owner().Position();
  ASSERT_FALSE(s.Honking()) << "the horn clip is over";

  // A second arrival while standing: no horn, no change.
  s.PutAhead(second);
  h.StepSeconds(1);
  EXPECT_FALSE(s.Honking());
  EXPECT_TRUE(s.car->startStoped);
  EXPECT_EQ(s.car->Owner().Position(), standing);

  // The first to leave restarts the car although the second is still in front.
  first.SetPosition(kFar);
  h.Step();
  EXPECT_FALSE(s.car->startStoped);
  h.StepSeconds(3.1f);
  EXPECT_FLOAT_EQ(s.car->currentSpeed, 5);
  EXPECT_FLOAT_EQ(s.Pitch(), 1.2f);
  EXPECT_FALSE(s.Honking());

  // The second leaving a moving car changes nothing; coming back is a new stop.
  second.SetPosition(kFar);
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(s.car->currentSpeed, 5);
  s.PutAhead(second);
  h.Step();
  EXPECT_TRUE(s.Honking());
  EXPECT_TRUE(s.car->startStoped);
}

TEST(StreetCar, AChangeOfMindMidTweenEndsWhereTheLastChangeAims) {
  // A brake soon after a start must not be outlasted by the longer speed-up (which would
  // drive a standing car on into what stopped it), nor a restart by the brake.
  struct Case {
    const char* name;
    float enterAt;    // seconds after the car's first frame
    float leaveAfter; // seconds after entering; < 0: stays
    float speed, pitch;
  };
  for (auto c : {Case{"brake 1 s into the start", 1, -1, 0, 1},
                 Case{"brake 0.1 s into the start", 0.1f, -1, 0, 1},
                 Case{"brake just before full speed", 2.9f, -1, 0, 1},
                 Case{"restart 0.5 s into a brake", 4, 0.5f, 5, 1.2f},
                 Case{"brake and restart within the start", 0.5f, 0.4f, 5, 1.2f}}) {
    SCOPED_TRACE(c.name);
    GameHarness h(kFrame);
    CarScene s(h);
    SceneObject& b = s.MakeBlocker("B");
    h.StepSeconds(c.enterAt);
    s.PutAhead(b);
    if (c.leaveAfter >= 0) {
      h.StepSeconds(c.leaveAfter);
      b.SetPosition(kFar);
    }
    // Sampled all the way to well after every tween started has ended.
    float last = s.car->currentSpeed;
    for (int i = 0; i < 250; ++i) {
      h.Step();
      if (c.speed == 0) {
        ASSERT_LE(s.car->currentSpeed, last) << "a braking car sped up at frame " << i;
      }
      last = s.car->currentSpeed;
    }
    EXPECT_FLOAT_EQ(s.car->currentSpeed, c.speed);
    EXPECT_FLOAT_EQ(s.Pitch(), c.pitch);
  }
}

TEST(StreetCar, EachCarTemplateStopsForTheVehicleBeforeReachingIt) {
  for (const char* look : {"street_car", "street_car_van", "street_car_pickup"}) {
    SCOPED_TRACE(look);
    GameHarness h(kFrame);
    SceneObject& ground = h.Make("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {200, 1, 200};
    SceneObject& vehicle = Spawn(*Template::Load("vehicle").Value(), Vector3{0, 0, 30}, Quaternion::Euler(0, 90, 0));
    SceneObject& o = Spawn(*Template::Load(look).Value(), Vector3{0, 0, 0}, Quaternion::Identity());
    auto* car = o.Get<StreetCar>();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->audioHorn);
    h.Step();
    ASSERT_TRUE(car->audioMotor);
    EXPECT_TRUE(car->audioMotor->IsPlaying()) << "the engine runs from the start";

    bool honked = false;
    for (int i = 0; i < 1500 && !honked; ++i) {
      h.Step();
      honked = car->audioHorn->IsPlaying();
    }
    ASSERT_TRUE(honked) << "the car never braked for the vehicle";
    h.StepSeconds(3);
    EXPECT_FLOAT_EQ(car->currentSpeed, 0);
    float gap = vehicle.Position().z - o.Position().z;
    EXPECT_GT(gap, 2.0f) << "stopped short of the vehicle";
    EXPECT_LT(gap, 12.0f);
    EXPECT_NEAR(vehicle.Position().z, 30, 0.05f) << "the car never pushed the vehicle";
  }
}

}  // namespace
}  // namespace platform::testing
