// The camera follow: it glides to the target's position plus the offset after everything
// else has moved in the frame, settles there exactly, never turns the camera, and puts the
// collection point 5 units in front of the screen's collection button.
#include "vehicle/SimpleCamFollow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "gamesupport/GameHarness.h"
#include "ui/UIManager.h"

namespace platform::testing {
namespace {

constexpr float kFrame = 0.02f;
const Vector3 kAngles{48, 0, 0};

// Moves its object by a fixed step in its per-frame handler.
class Mover : public Behaviour {
 public:
  Vector3 step;
  void OnUpdate() override { Owner().Translate(step); }
};

struct FollowScene {
  explicit FollowScene(GameHarness& h, float smoothTime = 0.3f) {
    camera = &h.Make("Main Camera");
    camera->SetPosition({20, 5, 20});
    camera->SetEulerAngles(kAngles);
    cam = &camera->Add<Camera>();
    cam->isMain = true;
    follow = &camera->Add<SimpleCamFollow>();
    follow->smoothTime = smoothTime;
    follow->offset = {0, 10, -9};
    // Made after the camera, so its per-frame move runs after the camera's per-frame slot.
    target = &h.Make("Vehicle");
    target->SetPosition({3, 0, 4});
    mover = &target->Add<Mover>();
    follow->target = target;
  }
  Vector3 Goal() const { return target->Position() + follow->offset; }

  SceneObject* camera;
  Camera* cam;
  SimpleCamFollow* follow;
  SceneObject* target;
  Mover* mover;
};

bool Unturned(const SceneObject& camera) {
  return std::fabs(Quaternion::Dot(camera.Rotation(), Quaternion::Euler(kAngles))) > 0.999999f;
}

// At rest on the goal, to the last float steps the spring's rounding leaves.
void ExpectSettled(GameHarness& h, FollowScene& s) {
  Vector3 at = s.camera->Position();
  EXPECT_LT(Vector3::Distance(at, s.Goal()), 1e-5f);
  EXPECT_LT(s.follow->currentVelocity.Magnitude(), 1e-4f);
  h.Step();
  EXPECT_EQ(s.camera->Position(), at) << "no drift once settled";
}

TEST(SimpleCamFollow, SettlesAtTheTargetPlusOffsetAndGlidesToANewOffset) {
  GameHarness h(kFrame);
  FollowScene s(h);
  h.Step();
  EXPECT_GT(Vector3::Distance(s.camera->Position(), s.Goal()), 1.0f) << "no jump on the first frame";
  h.StepSeconds(10);
  ExpectSettled(h, s);

  s.follow->offset = {-4, 3, -2};  // the station's close-up
  float before = Vector3::Distance(s.camera->Position(), s.Goal());
  h.Step();
  float after = Vector3::Distance(s.camera->Position(), s.Goal());
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0.9f * before) << "a glide, not a jump";
  h.StepSeconds(10);
  ExpectSettled(h, s);
  EXPECT_TRUE(Unturned(*s.camera));
}

// Held upright, the camera settles at the offset plus the portrait offset, the station's
// close-up included; on a landscape or square screen the portrait offset plays no part.
TEST(SimpleCamFollow, AddsThePortraitOffsetOnlyOnATallScreen) {
  struct Case {
    int w, h;
    bool tall;
  };
  for (Case c : {Case{1280, 720, false}, Case{900, 900, false}, Case{720, 1280, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    GameHarness h(kFrame);
    Screen::SetSize(c.w, c.h);
    FollowScene s(h);
    s.follow->portraitOffset = {0, 0.5f, 1.5f};
    for (Vector3 offset : {Vector3{0, 10, -9}, Vector3{-4, 3, -2}}) {
      s.follow->offset = offset;
      h.StepSeconds(10);
      Vector3 expected = s.target->Position() + offset + (c.tall ? s.follow->portraitOffset : Vector3::Zero());
      EXPECT_LT(Vector3::Distance(s.camera->Position(), expected), 1e-4f);
    }
    EXPECT_TRUE(Unturned(*s.camera));
  }
  Screen::SetSize(1280, 720);
}

// Car mode's speed cue: the view eases out to the wider angle, portrait one included, holds
// it, and eases back to exactly where it was.
TEST(SimpleCamFollow, ThePullWidensTheViewAndEasesBack) {
  GameHarness h(kFrame);
  FollowScene s(h);
  s.cam->fieldOfView = 60;
  s.cam->portraitFieldOfView = 66;
  s.follow->pullFieldOfView = 10;
  s.follow->pullTime = 0.5f;
  h.Step();
  EXPECT_FLOAT_EQ(s.cam->fieldOfView, 60);
  s.follow->SetPull(true);
  h.Step();
  EXPECT_GT(s.cam->fieldOfView, 60);
  EXPECT_LT(s.cam->fieldOfView, 61) << "eases in, no jump";
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(s.cam->fieldOfView, 70);
  EXPECT_FLOAT_EQ(s.cam->portraitFieldOfView, 76);
  s.follow->SetPull(false);
  h.StepSeconds(0.25f);
  EXPECT_GT(s.cam->fieldOfView, 60);
  EXPECT_LT(s.cam->fieldOfView, 70);
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(s.cam->fieldOfView, 60);
  EXPECT_FLOAT_EQ(s.cam->portraitFieldOfView, 66);
}

TEST(SimpleCamFollow, FollowsAfterTheTargetMovedThisFrameAndNeverTurns) {
  GameHarness h(kFrame);
  FollowScene s(h, 0.0001f);  // next to no smoothing: the camera lands on this frame's goal
  s.mover->step = {0.1f, 0, 0.05f};
  for (int i = 0; i < 50; ++i) {
    h.Step();
    ASSERT_LT(Vector3::Distance(s.camera->Position(), s.Goal()), 1e-3f) << "frame " << i;
  }
  EXPECT_TRUE(Unturned(*s.camera));
}

TEST(SimpleCamFollow, PutsTheCollectionPointFiveUnitsInFrontOfTheCollectionButton) {
  GameHarness h(kFrame);
  SceneObject& ui = h.Make("UI");
  ui.Add<ui::Canvas>();
  auto& manager = ui.Add<UIManager>();
  manager.SetEnabled(false);
  manager.countMoneyTxt = &h.Make("Text", &h.Make("Balance", &ui)).Add<ui::Text>();
  SceneObject& button = h.Make("CollectionButton", &ui);
  auto& rect = button.Add<ui::Rect>();
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.anchoredPosition = {-90, -90};
  manager.collectionBtn = &button;

  FollowScene s(h);
  SceneObject& point = h.Make("ScreenCollection", s.camera);
  s.follow->screenCollection = &point;
  Vector3 p = manager.GetPosCollection();
  Vector3 expected = s.cam->ScreenToWorld(p.x, p.y, p.z + 5);  // the camera as it stands on the first frame
  h.Step();
  Vector3 placed = point.Position() - (s.camera->Position() - Vector3{20, 5, 20});  // it rides with the camera
  EXPECT_LT(Vector3::Distance(placed, expected), 1e-4f);
  EXPECT_NEAR(s.cam->WorldToViewport(point.Position()).z, p.z + 5, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
