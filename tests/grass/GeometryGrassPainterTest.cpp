// The painted grass cut from a screen position: points within the brush of the spot under
// the position go from all five lists (the brush's edge included, the point sliding into
// a removed one's place kept for the next cut), the mesh is rebuilt on every hit and left
// alone on a miss, and a click or a touch in the window cuts where it lands.
#include "grass/GeometryGrassPainter.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

// A camera 10 m above the origin looking straight down at a ground on layer 0; the
// painter stands at (0, 0, 0) with points along x at 0, 0.5, 1, 3 and 6 m.
struct PainterScene {
  explicit PainterScene(GameHarness& h, int groundLayer = 0) {
    SceneObject& cam = h.Make("Camera");
    cam.SetPosition({0, 10, 0});
    cam.SetRotation(Quaternion::Euler(90, 0, 0));
    cam.Add<Camera>().isMain = true;
    SceneObject& ground = h.Make("Ground");
    ground.SetLayer(groundLayer);
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {100, 1, 100};
    SceneObject& o = h.world().CreateUnbornObject("Painted");
    o.Add<MeshHolder>();
    p = &o.Add<GeometryGrassPainter>();
    for (float x : {0.0f, 0.5f, 1.0f, 3.0f, 6.0f}) {
      p->positions.push_back({x, 0, 0});
      p->colors.push_back({x / 6, 1, 0, 1});
      p->normals.push_back({0, 1, 0});
      p->length.push_back({x, 1});
      p->indicies.push_back(static_cast<int>(p->indicies.size()));
    }
    p->i = 5;
    p->brushSize = 0.6f;
    h.world().Awaken(o);
    h.Step();
  }
  // Screen pixels (bottom left) of a world point on the ground.
  Vector3 ScreenOf(Vector3 world) const { return Camera::MainCamera()->WorldToScreen(world); }
  std::vector<float> Xs() const {
    std::vector<float> v;
    for (auto& q : p->positions) v.push_back(q.x);
    return v;
  }
  GeometryGrassPainter* p;
};

TEST(GeometryGrassPainter, CutsTheBrushAroundTheSpotUnderTheScreenPosition) {
  struct Case {
    const char* name;
    Vector3 spot;
    std::vector<float> left;
  };
  for (auto c : {Case{"far from every point: all kept, mesh rebuilt", {-20, 0, 10}, {0, 0.5f, 1, 3, 6}},
                 Case{"over one point", {3, 0, 0}, {0, 0.5f, 1, 6}},
                 Case{"two neighbours in the brush: the one sliding in is kept", {0.25f, 0, 0}, {0.5f, 1, 3, 6}},
                 Case{"the last point", {6.2f, 0, 0}, {0, 0.5f, 1, 3}}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    PainterScene s(h);
    auto before = s.p->mesh;
    ASSERT_TRUE(before) << "the painted points are shown from the start";
    s.p->Cutter(s.ScreenOf(c.spot));
    EXPECT_NEAR(s.p->hitPos.x, c.spot.x, 0.02f);
    EXPECT_NEAR(s.p->hitPos.z, c.spot.z, 0.02f);
    EXPECT_EQ(s.p->hitPosGizmo, s.p->hitPos);
    EXPECT_LT(Vector3::Distance(s.p->hitNormal, {0, 1, 0}), 1e-3f);
    EXPECT_EQ(s.Xs(), c.left);
    size_t n = c.left.size();
    EXPECT_EQ(s.p->colors.size(), n);
    EXPECT_EQ(s.p->normals.size(), n);
    EXPECT_EQ(s.p->length.size(), n);
    EXPECT_EQ(s.p->i, static_cast<int>(n));
    for (size_t j = 0; j < n; ++j) {
      EXPECT_EQ(s.p->indicies[j], static_cast<int>(j));
      EXPECT_FLOAT_EQ(s.p->length[j].x, c.left[j]) << "the lists stay aligned";
      EXPECT_FLOAT_EQ(s.p->colors[j].r, c.left[j] / 6);
    }
    ASSERT_TRUE(s.p->mesh);
    EXPECT_NE(s.p->mesh, before);
    EXPECT_EQ(s.p->Owner().Get<MeshHolder>()->GetMesh(), s.p->mesh) << "the holder shows the new mesh";
    EXPECT_EQ(s.p->mesh->Vertices().size(), n);
    EXPECT_EQ(s.p->mesh->Topology(), MeshTopology::Points);
    EXPECT_EQ(s.p->indi.size(), n);
  }
}

TEST(GeometryGrassPainter, APointExactlyAtTheBrushEdgeGoes) {
  GameHarness h;
  PainterScene s(h);
  s.p->Cutter(s.ScreenOf({3.8f, 0, 0}));
  ASSERT_EQ(s.Xs().size(), 5u);
  // The brush reaches exactly to the 3 m point, as the cut measures it.
  s.p->brushSize = Vector3::Distance(s.p->positions[3] + s.p->Owner().Position(), s.p->hitPos);
  s.p->Cutter(s.ScreenOf({3.8f, 0, 0}));
  EXPECT_EQ(s.Xs(), (std::vector<float>{0, 0.5f, 1, 6}));
}

TEST(GeometryGrassPainter, AMissChangesNothing) {
  struct Case {
    const char* name;
    int groundLayer;
    Vector3 cameraAt;
  };
  for (auto c : {Case{"ground on a layer the mask leaves out", 8, {0, 10, 0}},
                 Case{"ground beyond 200 units", 0, {0, 250, 0}}}) {
    SCOPED_TRACE(c.name);
    GameHarness h;
    PainterScene s(h, c.groundLayer);
    Camera::MainCamera()->Owner().SetPosition(c.cameraAt);
    auto before = s.p->mesh;
    s.p->brushSize = 1000;
    s.p->Cutter({640, 360, 0});
    EXPECT_EQ(s.Xs().size(), 5u);
    EXPECT_EQ(s.p->mesh, before);
    EXPECT_EQ(s.p->hitPos, Vector3());
  }
}

TEST(GeometryGrassPainter, AClickOrATouchInTheWindowCutsWhereItLands) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "click");
    GameHarness h;
    PainterScene s(h);
    Vector3 at = s.ScreenOf({3, 0, 0});
    // The window counts from the top left.
    Vector2 window{at.x, static_cast<float>(Screen::Height()) - at.y};
    if (touch)
      Input::SetTouches({Touch{1, window, true, false}});
    else
      Input::SetPointer(window, true);
    h.Step();
    Input::Reset();
    EXPECT_EQ(s.Xs(), (std::vector<float>{0, 0.5f, 1, 6}));
    h.Step(3);
    EXPECT_EQ(s.Xs().size(), 4u) << "a held pointer cuts once";
  }
}

}  // namespace
}  // namespace platform::testing
