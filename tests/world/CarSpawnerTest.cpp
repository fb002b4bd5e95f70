// Car spawners: the first car after the delay, one car at a time at the spawner's place
// and heading, a replacement in the very physics step that sees the car `maxDist` away,
// and no replacement for a car destroyed otherwise.
#include "world/CarSpawner.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"
#include "world/StreetCar.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;
const Vector3 kAt{10, 0, -4};

struct SpawnerScene {
  SpawnerScene(GameHarness& harness, float delay, float maxDist) : h(harness) {
    SceneObject& o = h.Make("Spawner");
    o.SetPosition(kAt);
    o.SetRotation(Quaternion::Euler(0, -90, 0));
    spawner = &o.Add<CarSpawner>();
    spawner->car.value = Template::Load("street_car").Value();
    spawner->delayRespawn = delay;
    spawner->maxDist = maxDist;
  }
  size_t Cars() { return h.world().FindAll<StreetCar>().size(); }

  GameHarness& h;
  CarSpawner* spawner;
};

TEST(CarSpawner, SendsTheFirstCarAfterItsDelayAtItsPlaceAndHeading) {
  struct Case {
    float delay;
  };
  for (auto c : {Case{5}, Case{1.3f}, Case{0}}) {
    SCOPED_TRACE(c.delay);
    GameHarness h(kFrame);
    SpawnerScene s(h, c.delay, 200);
    // The first frame schedules; the car comes `delay` seconds after it.
    int framesBefore = static_cast<int>(std::lround(c.delay / kFrame));
    if (framesBefore > 0) {
      h.Step(framesBefore);
      EXPECT_EQ(s.Cars(), 0u);
      EXPECT_FALSE(s.spawner->currentCar);
    }
    h.Step(2);
    ASSERT_EQ(s.Cars(), 1u);
    ASSERT_TRUE(s.spawner->currentCar);
    SceneObject& car = *s.spawner->currentCar;
    EXPECT_LT(Vector3::Distance(car.Position(), kAt), 0.2f);
    EXPECT_LT(Vector3::Distance(car.Forward(), {-1, 0, 0}), 1e-4f);
    h.StepSeconds(5);
    EXPECT_LT(car.Position().x, kAt.x - 5) << "the car drives along the spawner's forward";
    EXPECT_EQ(s.Cars(), 1u);
  }
}

TEST(CarSpawner, ReplacesTheCarInTheStepThatFindsItMaxDistAwayAndAtOnce) {
  struct Case {
    float maxDist;
  };
  for (auto c : {Case{12}, Case{30}}) {
    SCOPED_TRACE(c.maxDist);
    GameHarness h(kFrame);
    SpawnerScene s(h, 1, c.maxDist);
    h.StepSeconds(1.1f);
    ASSERT_TRUE(s.spawner->currentCar);
    int replacements = 0;
    for (int i = 0; i < 1500 && replacements < 2; ++i) {
      Ref<SceneObject> before = s.spawner->currentCar;
      float distBefore = Vector3::Distance(before->Position(), kAt);
      h.Step();
      if (s.spawner->currentCar == before) {
        EXPECT_LT(distBefore, c.maxDist) << "a car at maxDist must go in the next step";
        continue;
      }
      ++replacements;
      // The old car was already past the mark when this frame's step saw it.
      EXPECT_GE(distBefore, c.maxDist);
      EXPECT_FALSE(before) << "the old car is gone";
      EXPECT_EQ(s.Cars(), 1u);
      // The new car is at the spawner, moved at most by this frame's update.
      EXPECT_LT(Vector3::Distance(s.spawner->currentCar->Position(), kAt), 0.01f);
    }
    EXPECT_EQ(replacements, 2);
  }
}

TEST(CarSpawner, DoesNotReplaceACarDestroyedByOtherMeans) {
  GameHarness h(kFrame);
  SpawnerScene s(h, 0.5f, 200);
  h.StepSeconds(1);
  ASSERT_TRUE(s.spawner->currentCar);
  Destroy(*s.spawner->currentCar);
  h.StepSeconds(10);
  EXPECT_EQ(s.Cars(), 0u);
  EXPECT_FALSE(s.spawner->currentCar);
}

TEST(CarSpawner, TheRoadTemplateRunsACarInEachLane) {
  GameHarness h(kFrame);
  Spawn(*Template::Load("road_spawner").Value(), Vector3{0, 0, 0}, Quaternion::Identity());
  h.StepSeconds(6);
  auto cars = h.world().FindAll<StreetCar>();
  ASSERT_EQ(cars.size(), 1u) << "the first lane's car after 5 s";
  EXPECT_GT(cars[0]->Owner().Forward().z, 0.99f);
  h.StepSeconds(4);
  cars = h.world().FindAll<StreetCar>();
  ASSERT_EQ(cars.size(), 2u);
  for (auto* car : cars) EXPECT_LT(std::abs(car->Owner().Position().x), 4.0f) << "on the road";
}

}  // namespace
}  // namespace platform::testing
