/*
 * Checks a camera's conversions between screen, viewport and world space against each other,
 * against angles worked out by hand and against the projection and view matrices. The fixture sets
 * the screen to 1280 x 720 and turns a row of the camera table into a scene object with a camera;
 * several tests run over the whole table. The last test works without the fixture and follows
 * which camera counts as main while cameras are marked, disabled and destroyed.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

struct CameraCase {
  const char* name;
  Vector3 position, euler;
  float fov;
  Vector2 viewportPosition, viewportSize;
};

// Viewports are shares of the screen, counted from the bottom left. The corner one covers 640 to
// 1280 across and 180 to 540 up, so the screen point (0, 0) lies outside it and the conversions
// must hold beyond 0..1 too.
const CameraCase kCameras[] = {
    {"at origin", {0, 0, 0}, {0, 0, 0}, 60, {0, 0}, {1, 1}},
    {"game view", {0, 9.5f, -25}, {20, 0, 0}, 55, {0, 0}, {1, 1}},
    {"turned and rolled", {3, 2, 1}, {-10, 135, 15}, 40, {0, 0}, {1, 1}},
    {"corner viewport", {-5, 4, 8}, {30, -60, 0}, 70, {0.5f, 0.25f}, {0.5f, 0.5f}},
};

class CameraConversions : public ::testing::Test {
 protected:
  // The screen size is static state and one test below changes it, so it is set again before each
  // test.
  void SetUp() override { Screen::SetSize(1280, 720); }
  Camera& Make(const CameraCase& c) {
    auto& o = h.Make(c.name);
    o.SetPosition(c.position);
    o.SetEulerAngles(c.euler);
    auto& cam = o.Add<Camera>();
    cam.fieldOfView = c.fov;
    cam.viewportPosition = c.viewportPosition;
    cam.viewportSize = c.viewportSize;
    return cam;
  }
  SceneHarness h;
};

TEST_F(CameraConversions, ScreenViewportAndWorldRoundTrip) {
  const Vector3 screenPoints[] = {{640, 360, 5}, {0, 0, 1}, {1280, 720, 30}, {100, 600, 0.5f}};
  for (const auto& c : kCameras) {
    Camera& cam = Make(c);
    for (Vector3 s : screenPoints) {
      Vector3 w = cam.ScreenToWorld(s);
      // The tolerance grows with depth beyond 1: 0.002 at depth 0.5, 0.06 at depth 30.
      ExpectNear(cam.WorldToScreen(w), s, 2e-3f * std::max(1.0f, s.z), std::string(c.name) + " screen");
      // Depth is distance along the camera's forward axis.
      EXPECT_NEAR(Vector3::Dot(w - c.position, cam.Owner().Forward()), s.z, 1e-3f) << c.name;
      Vector3 v = cam.ScreenToViewport(s);
      ExpectNear(cam.ViewportToWorld(v), w, 1e-3f * std::max(1.0f, s.z), std::string(c.name) + " viewport");
      ExpectNear(cam.ViewportToScreen(v), s, 1e-3f, std::string(c.name) + " screen/viewport");
    }
    // The viewport's centre lies straight ahead.
    ExpectNear(cam.ViewportToWorld(0.5f, 0.5f, 3), c.position + cam.Owner().Forward() * 3, 1e-4f, c.name);
  }
}

TEST_F(CameraConversions, ScreenIsTopLeftAndViewportBottomLeft) {
  Camera& cam = Make(kCameras[0]);  // at the origin looking along +z, up +y, right +x
  Vector3 topLeft = cam.ScreenToWorld(0, 0, 10);
  EXPECT_LT(topLeft.x, 0);
  EXPECT_GT(topLeft.y, 0);
  Vector3 bottomLeft = cam.ViewportToWorld(0, 0, 10);
  EXPECT_LT(bottomLeft.x, 0);
  EXPECT_LT(bottomLeft.y, 0);
  // The vertical field of view spans the viewport's height.
  Vector3 top = cam.ViewportToWorld(0.5f, 1, 1);
  // Half of the 60 degree angle at distance 1 gives a top edge at tan 30 = 0.577; the right edge
  // is that times the aspect ratio, about 1.026.
  EXPECT_NEAR(top.y, std::tan(30.0f * 3.14159265f / 180), 1e-4f);
  Vector3 right = cam.ViewportToWorld(1, 0.5f, 1);
  EXPECT_NEAR(right.x, top.y * 1280.0f / 720.0f, 1e-4f);
}

// Upright phone screens widen the vertical angle so the view keeps a square screen's width,
// unless a portrait angle is given, which then stands; landscape screens and cameras without
// either setting keep fieldOfView as the vertical angle.
TEST_F(CameraConversions, KeepWidthInPortraitWidensOnlyTallScreens) {
  struct Case {
    int w, h;
    bool keep;
    float vertical;  // expected vertical angle, degrees
    float portrait = 0;
  };
  // A square screen at 50 degrees reaches tan 25 = 0.466 to each side at distance 1. Keeping that
  // width on 720 x 1280 takes a half height of 0.466 * 1.778 = 0.829, which is a vertical angle of
  // about 79.3 degrees.
  const float tallVertical = 2 * std::atan(std::tan(25.0f * 3.14159265f / 180) * 1280.0f / 720.0f) * 180 / 3.14159265f;
  // A square screen does not count as portrait, so it keeps 50 with either setting. The portrait
  // angle of 66 applies on the tall screen whether or not the width is kept.
  for (Case c : {Case{1280, 720, true, 50}, Case{720, 1280, false, 50}, Case{720, 1280, true, tallVertical},
                 Case{1000, 1000, true, 50}, Case{720, 1280, true, 66, 66}, Case{720, 1280, false, 66, 66},
                 Case{1280, 720, true, 50, 66}, Case{1000, 1000, true, 50, 66}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.keep ? " keep" : "") +
                 (c.portrait > 0 ? " portrait " + std::to_string(c.portrait) : ""));
    Screen::SetSize(c.w, c.h);
    Camera& cam = Make(kCameras[0]);
    cam.fieldOfView = 50;
    cam.keepWidthInPortrait = c.keep;
    cam.portraitFieldOfView = c.portrait;
    EXPECT_NEAR(cam.VerticalFieldOfView(), c.vertical, 1e-3f);
    // The conversions and the projection draw with the same angle.
    Vector3 top = cam.ViewportToWorld(0.5f, 1, 1);
    EXPECT_NEAR(top.y, std::tan(c.vertical * 3.14159265f / 360), 1e-4f);
    // With the camera at the origin, scaling the point by 10 moves it along the same ray, so it
    // must still project onto the top edge, y = 1.
    Vector3 ndc = (cam.ProjectionMatrix() * cam.ViewMatrix()).MultiplyPoint(top * 10);
    EXPECT_NEAR(ndc.y, 1, 1e-3f);
    if (c.keep && c.h > c.w && c.portrait == 0) {
      Vector3 right = cam.ViewportToWorld(1, 0.5f, 1);
      EXPECT_NEAR(right.x, std::tan(25.0f * 3.14159265f / 180), 1e-4f) << "a square screen's width";
    }
  }
}

TEST_F(CameraConversions, ProjectionMatrixAgreesWithTheConversions) {
  for (const auto& c : kCameras) {
    Camera& cam = Make(c);
    Matrix4 vp = cam.ProjectionMatrix() * cam.ViewMatrix();
    for (Vector3 world : {c.position + cam.Owner().Forward() * 10 + Vector3{1, -2, 0.5f}, Vector3{0, 0, 30}}) {
      Vector3 v = cam.WorldToViewport(world);
      // Points behind the camera or before the near plane have no useful projection to compare;
      // (0, 0, 30) is behind the "turned and rolled" camera.
      if (v.z <= cam.nearClip) continue;
      Vector3 ndc = vp.MultiplyPoint(world);
      EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-3f) << c.name;
      EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-3f) << c.name;
    }
  }
}

TEST_F(CameraConversions, ScreenRayStartsOnTheNearPlaneAndHitsThePoint) {
  for (const auto& c : kCameras) {
    Camera& cam = Make(c);
    Ray r = cam.ScreenRay(900, 200);
    EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(r.origin - c.position, cam.Owner().Forward()), cam.nearClip, 1e-4f) << c.name;
    // Another point under the same pixel, 12 units deep: seen from the ray's origin it must lie in
    // the ray's direction.
    Vector3 target = cam.ScreenToWorld(900, 200, 12);
    Vector3 toTarget = (target - r.origin).Normalized();
    ExpectNear(toTarget, r.direction, 1e-4f, c.name);
  }
}

TEST(Camera, MainCameraIsTheMarkedOneEvenWhenDisabled) {
  SceneHarness h;
  EXPECT_EQ(Camera::MainCamera(), nullptr);
  auto& other = h.MakeWith<Camera>("Other");
  EXPECT_EQ(Camera::MainCamera(), nullptr) << "unmarked cameras are not main";
  auto& main = h.MakeWith<Camera>("Main");
  main.isMain = true;
  EXPECT_EQ(Camera::MainCamera(), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::MainCamera(), &main);
  other.isMain = true;
  EXPECT_EQ(Camera::MainCamera(), &other) << "an enabled marked camera wins over a disabled one";
  h.world().Destroy(other.Owner());
  h.Step();
  // The answer falls back to the disabled camera, so the lookup must not hold on to the destroyed
  // one.
  EXPECT_EQ(Camera::MainCamera(), &main);
}

}  // namespace
}  // namespace platform::testing
