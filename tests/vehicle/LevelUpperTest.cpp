// The upgrade station: it parks the vehicle 0.5 s after it drives in (lock, yaw -90,
// height 0, the camera's close-up), opens the menu 0.5 s later, leaves a vehicle in car
// mode alone, cancels when the vehicle leaves early, and restores the camera view that
// it captured on its first frame.
#include "vehicle/LevelUpper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "platform/ui/Text.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/SimpleCamFollow.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;  // one physics step per frame: a move is reported the next frame
// Well outside the station triggers placed by the tests, so moving here counts as driving out.
const Vector3 kFar{-20, 0.7f, 0};
const Vector3 kViewAngles{48, 0, 0};
const Vector3 kViewOffset{0, 10, -9};

// A quaternion and its negative describe the same rotation, hence the absolute value. The limit
// allows a difference of about half a degree. Comparing rotations also avoids false mismatches
// between equal angles such as -90 and 270.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.99999f; }
bool SameRotation(Quaternion a, Vector3 euler) { return SameRotation(a, Quaternion::Euler(euler)); }

// A vehicle far from the stations, the main camera following it, the menu panel closed.
// The vehicle's Character and the manager stay disabled: a station reads and writes only
// the vehicle's flags and calls only SetActiveUpgrade.
struct StationScene {
  explicit StationScene(GameHarness& harness) : h(harness) {
    SceneObject& ui = h.Make("UI");
    manager = &ui.Add<UIManager>();
    // Disabled before the first frame, so the manager's per-frame work stays out of these tests.
    manager->SetEnabled(false);
    SceneObject& holder = h.Make("Balance", &ui);
    manager->countMoneyTxt = &h.Make("Text", &holder).Add<ui::Text>();
    panel = &h.Make("UpgradePanel", &ui);
    panel->SetActive(false);
    manager->upgradePanel = panel;

    vehicle = &h.Make("Vehicle");
    vehicle->SetTag("Player");
    vehicle->SetPosition(kFar);
    vehicle->SetEulerAngles({0, 30, 0});
    auto& body = vehicle->Add<CharacterBody>();
    body.radius = 0.5f;
    body.height = 1.4f;
    body.center = {0, 0.7f, 0};
    character = &vehicle->Add<Character>();
    character->SetEnabled(false);

    camera = &h.Make("Main Camera");
    // Placed exactly at target plus offset, so the follow has nothing to catch up with and the
    // view a station captures on its first frame is kViewOffset and kViewAngles.
    camera->SetPosition(kFar + kViewOffset);
    camera->SetEulerAngles(kViewAngles);
    camera->Add<Camera>().isMain = true;
    follow = &camera->Add<SimpleCamFollow>();
    follow->target = vehicle;
    follow->offset = kViewOffset;
    follow->smoothTime = 0.2f;
  }

  // Call this before the first step if the station is to capture the untouched view. The trigger
  // is a 3-unit cube standing on `at`: it reaches 1.5 to each side and from 0 to 3 above it.
  LevelUpper& AddStation(Vector3 at, Vector3 closeOffset, Vector3 closeAngles) {
    SceneObject& s = h.Make("Station");
    s.SetPosition(at);
    auto& trigger = s.Add<BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {3, 3, 3};
    trigger.center = {0, 1.5f, 0};
    auto& station = s.Add<LevelUpper>();
    SceneObject& tool = h.Make("Tool", &s);
    // Deliberately not 1, so that the reset to a scale of one when the vehicle leaves can be seen.
    tool.SetLocalScale({1.4f, 1.4f, 1.4f});
    station.instrumental = &tool;
    auto& fx = h.Make("Fx", &s).Add<ParticleSystem>();
    // Kept silent at start-up, so a living effect later on can only come from the parking.
    fx.playOnAwake = false;
    station.ps = &fx;
    station.cameraOffsetNeed = closeOffset;
    station.cameraAngleNeed = closeAngles;
    return station;
  }

  // Puts the vehicle at `p`; the physics step of the next frame reports it.
  void MoveTo(Vector3 p) {
    vehicle->SetPosition(p);
    h.Step();
  }

  GameHarness& h;
  UIManager* manager;
  SceneObject* panel;
  SceneObject* vehicle;
  Character* character;
  SceneObject* camera;
  SimpleCamFollow* follow;
};

TEST(LevelUpper, ParksOnlyAPlayerOutOfCarModeThatStays) {
  struct Case {
    const char* what;
    const char* tag;
    bool carMode;
    float leaveAfter;  // seconds after entering; negative: stays
    bool parks;
  };
  const Case cases[] = {
      {"a vehicle that stays", "Player", false, -1, true},
      {"a vehicle in car mode", "Player", true, -1, false},
      {"a vehicle that leaves within 0.5 s", "Player", false, 0.4f, false},
      {"a collider not tagged Player", "Untagged", false, -1, false},
  };
  for (const Case& c : cases) {
    GameHarness h(kFrame);
    StationScene s(h);
    LevelUpper& station = s.AddStation({0, 0, 0}, {-4, 3, -2}, {28, 60, 0});
    Vector3 toolScale = station.instrumental->LocalScale();
    // Lets the station capture the normal view before the vehicle arrives; the tag and the
    // car-mode flag are then set ahead of the entry that reads them.
    h.Step();
    s.vehicle->SetTag(c.tag);
    s.character->lockTakeBoost = c.carMode;
    s.MoveTo({0, 0.7f, 0});
    // Times are counted from the entry, and -1 means that it has not happened. Only the first
    // frame of each event is recorded.
    float locked = -1, opened = -1;
    for (int f = 1; f <= 100; ++f) {
      float t = static_cast<float>(f) * kFrame;
      // Matches exactly one frame, the one nearest to the wanted time (0.4 s is frame 20), without
      // comparing floats for equality.
      if (c.leaveAfter >= 0 && std::fabs(t - c.leaveAfter) < kFrame / 2) s.vehicle->SetPosition(kFar);
      h.Step();
      if (locked < 0 && s.character->lockMove) locked = t;
      if (opened < 0 && s.panel->ActiveSelf()) opened = t;
    }
    bool entered = std::string(c.tag) == "Player" && !c.carMode;
    EXPECT_EQ(h.log().Count("IsPlayer enter"), entered ? 1 : 0) << c.what;
    if (c.parks) {
      // The tolerance is one and a half frames, 0.03 s, since a delay can only be noticed on a
      // whole frame.
      EXPECT_NEAR(locked, 0.5f, kFrame * 1.5f) << c.what;
      EXPECT_NEAR(opened, 1.0f, kFrame * 1.5f) << c.what;
    } else {
      EXPECT_LT(locked, 0) << c.what;
      EXPECT_LT(opened, 0) << c.what;
      EXPECT_EQ(s.follow->offset, kViewOffset) << c.what;
      EXPECT_TRUE(SameRotation(s.camera->Rotation(), kViewAngles)) << c.what;
    }
    // Driving out resets the tool's scale even though the vehicle was never parked. In the other
    // cases nobody leaves, so the tool keeps its 1.4.
    if (c.leaveAfter >= 0) {
      EXPECT_EQ(h.log().Count("IsPlayer exit"), 1) << c.what;
      EXPECT_EQ(station.instrumental->LocalScale(), Vector3::One()) << c.what;
    } else {
      EXPECT_EQ(station.instrumental->LocalScale(), toolScale) << c.what;
    }
  }
}

TEST(LevelUpper, TheParkedVehicleFacesYawMinus90AtHeightZeroInTheCentreWithTheCloseUp) {
  GameHarness h(kFrame);
  StationScene s(h);
  // The centre is raised by 0.4 so that parking at height 0 can be told apart from parking at the
  // station's own height.
  const Vector3 centre{3, 0.4f, -2}, closeOffset{-4, 3, -2}, closeAngles{28, 60, 0};
  LevelUpper& station = s.AddStation(centre, closeOffset, closeAngles);
  h.Step();
  // Inside the trigger but off its centre by 0.8 and 0.5, so the vehicle has to be moved to reach
  // the middle.
  s.MoveTo({3.8f, 0.7f, -1.5f});
  h.StepSeconds(0.52f);
  ASSERT_TRUE(s.character->lockMove);
  EXPECT_EQ(s.follow->offset, closeOffset) << "set at once";
  Vector3 camAtLock = s.camera->Position();
  h.Step();
  Vector3 goal = s.vehicle->Position() + closeOffset;
  // The offset has already switched, but after one more frame more than half of the way must
  // remain; a camera that jumped would be at the goal.
  EXPECT_GT(Vector3::Distance(s.camera->Position(), goal), 0.5f * Vector3::Distance(camAtLock, goal))
      << "the camera glides to the close-up";

  // By now about 1.7 s have passed since the entry: the vehicle has finished its move, the camera
  // its turn, and the menu, due at 1.0 s, is open.
  h.StepSeconds(1.2f);
  EXPECT_NEAR(s.vehicle->Position().x, centre.x, 1e-4f);
  EXPECT_NEAR(s.vehicle->Position().y, 0, 1e-4f) << "height 0, not the station's";
  EXPECT_NEAR(s.vehicle->Position().z, centre.z, 1e-4f);
  EXPECT_TRUE(SameRotation(s.vehicle->Rotation(), Vector3{0, -90, 0}));
  EXPECT_TRUE(SameRotation(s.camera->Rotation(), closeAngles));
  EXPECT_TRUE(s.panel->ActiveSelf());
  EXPECT_TRUE(station.ps->IsAlive(true)) << "the parking effect plays";

  // The menu's close button frees the vehicle (the menu's own part); it drives out.
  s.character->lockMove = false;
  s.MoveTo(kFar);
  EXPECT_EQ(h.log().Count("IsPlayer exit"), 1);
  // The offset is restored in the frame of the exit, while the angles take time to turn back and
  // are checked only after 1.1 s.
  EXPECT_EQ(s.follow->offset, kViewOffset);
  h.StepSeconds(1.1f);
  EXPECT_TRUE(SameRotation(s.camera->Rotation(), kViewAngles));
  EXPECT_EQ(station.instrumental->LocalScale(), Vector3::One());
}

TEST(LevelUpper, EachOfTwoStationsRestoresTheViewCapturedOnItsFirstFrame) {
  GameHarness h(kFrame);
  StationScene s(h);
  LevelUpper& a = s.AddStation({0, 0, 0}, {-4, 3, -2}, {28, 60, 0});
  LevelUpper& b = s.AddStation({10, 0, 0}, {4, 4, 2}, {35, -120, 0});
  h.Step();
  // Both stations must hold the same normal view before either is used, whatever close-up each of
  // them has.
  for (LevelUpper* st : {&a, &b}) {
    EXPECT_EQ(st->cameraOffset, kViewOffset);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(st->cameraAngle), kViewAngles));
    EXPECT_EQ(st->camFollow.Get(), s.follow);
  }

  s.MoveTo({0, 0.7f, 0});
  h.StepSeconds(2.0f);  // parked at A, A's close-up
  ASSERT_TRUE(SameRotation(s.camera->Rotation(), Vector3{28, 60, 0}));
  s.character->lockMove = false;
  // Goes from one trigger to the other in a single move, so B is entered while the camera still
  // shows A's close-up. Had B captured its view on entry, it would later restore that close-up
  // instead of the normal view.
  s.MoveTo({10, 0.7f, 0});  // out of A, into B
  h.StepSeconds(2.0f);
  EXPECT_TRUE(SameRotation(s.camera->Rotation(), Vector3{35, -120, 0}));
  EXPECT_EQ(s.follow->offset, (Vector3{4, 4, 2}));
  s.character->lockMove = false;
  s.MoveTo(kFar);
  h.StepSeconds(1.1f);
  EXPECT_EQ(s.follow->offset, kViewOffset) << "the first-frame view, not A's close-up";
  EXPECT_TRUE(SameRotation(s.camera->Rotation(), kViewAngles));
  EXPECT_EQ(h.log().Count("IsPlayer enter"), 2);
  EXPECT_EQ(h.log().Count("IsPlayer exit"), 2);
}

// The station as the first level places it, with the level's camera follow.
TEST(LevelUpper, TheLevelsStationParksTheVehicleWithTheLevelsCamera) {
  GameHarness h(kFrame);
  SceneList::LoadFile(AssetDir::File("scenes/mowing.json").string());
  h.Step(2);  // loaded at the end of the first frame, started in the second
  auto stations = h.world().FindAll<LevelUpper>();
  ASSERT_EQ(stations.size(), 1u);
  LevelUpper& station = *stations[0];
  SceneObject* vehicle = h.world().FindWithTag("Player");
  Camera* cam = Camera::MainCamera();
  // Checked before the references below are taken, because a missing object would otherwise be
  // dereferenced.
  ASSERT_TRUE(vehicle && cam && station.camFollow);
  EXPECT_EQ(&station.camFollow->Owner(), &cam->Owner());
  EXPECT_EQ(station.camFollow->target.Get(), vehicle) << "the follow's target is the vehicle";
  auto* character = vehicle->Get<Character>();
  ASSERT_TRUE(character);

  Vector3 at = station.Owner().Position();
  // Relative to wherever the level puts the station, and off its centre, so the parking move is
  // tested without fixed coordinates.
  vehicle->SetPosition({at.x + 0.5f, 0, at.z + 0.3f});
  h.StepSeconds(0.7f);
  EXPECT_TRUE(character->lockMove);
  // Compared with the station's own settings rather than with literal numbers, so a retuned
  // close-up in the scene file does not break the test.
  EXPECT_EQ(station.camFollow->offset, station.cameraOffsetNeed);
  h.StepSeconds(1.0f);
  EXPECT_NEAR(vehicle->Position().x, at.x, 1e-3f);
  EXPECT_NEAR(vehicle->Position().z, at.z, 1e-3f);
  EXPECT_TRUE(SameRotation(cam->Owner().Rotation(), station.cameraAngleNeed));
}

}  // namespace
}  // namespace platform::testing
