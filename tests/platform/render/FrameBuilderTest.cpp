/*
 * Builds small scenes, has the render system turn them into a draw list and checks that list:
 * which passes, meshes, grass ranges and shadow discs it holds, in what order and with what
 * counts. The fixture's helpers add cameras, boxes and grass fields to a scene harness, and a
 * build then reads the scene as it stands, so changes to objects or quality show up in the next
 * build. Passes and draw items refer to shared arrays by ranges, which the tests follow to reach
 * single instances and discs. One test leaves the scene out and checks the size and darkness of a
 * contact shadow directly.
 */
#include "platform/render/FrameBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/PointCloud.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Shader.h"
#include "platform/render/SunLight.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

class FrameBuilderScene : public ::testing::Test {
 protected:
  Camera& AddCamera(const char* name, Vector3 pos, Vector3 euler = {}) {
    auto& o = h.Make(name);
    o.SetPosition(pos);
    o.SetEulerAngles(euler);
    return o.Add<Camera>();
  }
  // The colour decides the list: a box with alpha 1 is expected among the opaque items, one with
  // alpha 0.5 among the blended ones.
  MeshDrawer& AddBox(const char* name, Vector3 pos, Color color = Color::White()) {
    auto& o = h.Make(name);
    o.SetPosition(pos);
    auto& holder = o.Add<MeshHolder>();
    holder.primitive = "box";
    auto& d = o.Add<MeshDrawer>();
    d.material.color = color;
    return d;
  }
  // A 20 x 20 field at density 10 (40,000 points) viewed through `subset`.
  std::shared_ptr<PointCloud> AddField(const char* name, PointSubset subset, const char* shader,
                                       std::shared_ptr<PointCloud> cloud = nullptr) {
    // Passing in an existing cloud gives it a second view, so that two objects draw different
    // subsets of the same points.
    if (!cloud) {
      cloud = PointCloud::Create(200 * 200);
      // Points are 0.1 apart from -10 to 9.9, and ids run along z first: ids 0 to 199 are the row
      // at x = -10.
      for (int x = 0; x < 200; ++x)
        for (int z = 0; z < 200; ++z)
          cloud->SetPoint(static_cast<uint32_t>(x * 200 + z), {x * 0.1f - 10, 0, z * 0.1f - 10}, Color::White(),
                          Vector3::Up(), {1, 1});
    }
    auto& o = h.Make(name);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPointView(cloud, subset);
    o.Add<MeshHolder>().SetMesh(mesh);
    o.Add<MeshDrawer>().material.shader = shader;
    return cloud;
  }
  // Returns a reference, so tests that compare two builds copy the numbers they need before
  // building again.
  const DrawList& Build() { return h.world().System<RenderSystem>()->BuildDrawList(); }
  SceneHarness h;
};

TEST_F(FrameBuilderScene, CullsMeshesOutsideTheViewAndOrdersBlendedBackToFront) {
  AddCamera("Cam", {0, 0, 0});
  AddBox("Ahead", {0, 0, 10});
  AddBox("Behind", {0, 0, -10});
  AddBox("Far left", {-200, 0, 10});
  AddBox("Glass near", {1, 0, 5}, {1, 1, 1, 0.5f});
  AddBox("Glass far", {-1, 0, 20}, {1, 1, 1, 0.5f});
  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 1u);
  ASSERT_EQ(list.opaque.size(), 1u);
  // The box behind the camera and the one 200 units to the left.
  EXPECT_EQ(list.counts.culledMeshes, 2);
  ASSERT_EQ(list.blended.size(), 2u);
  EXPECT_GT(list.blended[0].viewDepth, list.blended[1].viewDepth) << "farther blended item first";
  EXPECT_EQ(list.counts.drawCalls, 1 + 3) << "sky plus three meshes";
  // The sky counts as a draw call but adds no triangles: three boxes of 12 each make 36.
  EXPECT_EQ(list.counts.triangles, 3 * 12);
}

TEST_F(FrameBuilderScene, EveryEnabledCameraIsAPassInDepthOrder) {
  auto& a = AddCamera("A", {0, 0, 0});
  a.depth = 5;
  auto& b = AddCamera("B", {0, 0, 0});
  b.depth = -1;
  b.viewportPosition = {0.5f, 0};
  b.viewportSize = {0.5f, 0.5f};
  b.clearSky = false;
  auto& c = AddCamera("C", {0, 0, 0});
  c.SetEnabled(false);
  AddBox("Box", {0, 0, 10});
  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 2u);
  // Depth -1 sorts B before A although it was added later. Its viewport starts at half of 1280 and
  // is half as wide and half as high as the screen: x 640, 640 by 360.
  EXPECT_EQ(list.passes[0].rect.x, 640);
  EXPECT_EQ(list.passes[0].rect.width, 640);
  EXPECT_EQ(list.passes[0].rect.height, 360);
  EXPECT_FALSE(list.passes[0].clearSky);
  EXPECT_EQ(list.passes[1].rect.width, 1280);
  EXPECT_EQ(list.counts.meshes, 2) << "the box once per pass";
  c.Owner().SetActive(false);
  // Switching off the object removes its camera's pass even though the camera itself stays
  // enabled, which leaves only B.
  a.Owner().SetActive(false);
  EXPECT_EQ(Build().passes.size(), 1u);
}

// A camera given a light of its own draws with that object's sun and atmosphere, which,
// kept off, never light the other cameras' passes; a camera without one draws with the scene's.
TEST_F(FrameBuilderScene, ACameraWithItsOwnLightKeepsItAndTheSceneKeepsItsLight) {
  auto& sceneSun = h.Make("Sun").Add<SunLight>();
  sceneSun.color = {1.0f, 0.5f, 0.2f, 1};
  sceneSun.intensity = 1.1f;
  auto& sceneAir = h.Make("Atmosphere").Add<Atmosphere>();
  sceneAir.skyColor = {0.3f, 0.2f, 0.5f, 1};
  sceneAir.ambientIntensity = 0.5f;

  SceneObject& roomLight = h.Make("RoomLight");
  roomLight.SetEulerAngles({90, 0, 0});  // straight down
  auto& roomSun = roomLight.Add<SunLight>();
  roomSun.color = Color::White();
  roomSun.intensity = 2;
  // Disabled, the light stays out of the scene's own lighting; the camera still reaches it through
  // the object it is given below.
  roomSun.SetEnabled(false);
  auto& roomAir = roomLight.Add<Atmosphere>();
  roomAir.skyColor = {0.9f, 0.9f, 1.0f, 1};
  roomAir.ambientIntensity = 0.8f;
  roomAir.SetEnabled(false);

  AddCamera("Main", {0, 0, 0});
  auto& room = AddCamera("Room", {0, -400, 0});
  // Sorts the room after the main camera, so passes[1] is the room's.
  room.depth = 1;
  room.lighting = &roomLight;
  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 2u);
  const auto& main = list.passes[0].lighting;
  const auto& own = list.passes[1].lighting;
  // The colour is made linear before the intensity multiplies it; doing it the other way round
  // would give another value. The room's white stays 1 in linear, so its sun comes out as exactly
  // its intensity, 2.
  EXPECT_NEAR(main.sun.g, Color(1.0f, 0.5f, 0.2f, 1).Linear().g * 1.1f, 1e-5f) << "the scene's sun";
  EXPECT_NEAR(main.ambient, 0.5f, 1e-6f);
  EXPECT_NEAR(main.sky.b, sceneAir.skyColor.Linear().b, 1e-5f);
  // The list's own lighting is the scene's, whatever a single camera uses.
  EXPECT_NEAR(list.lighting.ambient, 0.5f, 1e-6f);
  EXPECT_NEAR(own.sun.g, 2.0f, 1e-5f) << "the room's sun, though off";
  EXPECT_NEAR(own.sunDirection.y, -1.0f, 1e-4f);
  EXPECT_NEAR(own.ambient, 0.8f, 1e-6f);
  EXPECT_NEAR(own.sky.r, roomAir.skyColor.Linear().r, 1e-5f);

  // With only a sun of its own, the room takes the scene's atmosphere.
  SceneObject& sunOnly = h.Make("SunOnly");
  sunOnly.SetEulerAngles({90, 0, 0});
  sunOnly.Add<SunLight>().intensity = 2;
  sunOnly.Get<SunLight>()->color = Color::White();
  sunOnly.Get<SunLight>()->SetEnabled(false);
  room.lighting = &sunOnly;
  const DrawList& again = Build();
  ASSERT_EQ(again.passes.size(), 2u);
  EXPECT_NEAR(again.passes[1].lighting.ambient, 0.5f, 1e-6f);
  EXPECT_NEAR(again.passes[1].lighting.sun.g, 2.0f, 1e-5f);
}

TEST_F(FrameBuilderScene, GrassDrawsEachViewsPointsThinnedWithDistance) {
  h.world().System<RenderSystem>()->SetQuality(GrassQuality::Medium);
  AddCamera("Cam", {0, 3, -12}, {15, 0, 0});
  auto cloud = AddField("Uncut", PointSubset::Uncut, "Grass");
  AddField("Cut", PointSubset::Cut, "GrassCut", cloud);
  // Ids 0 to 1999 are ten rows of 200, which leaves 38,000 of the 40,000 points uncut.
  for (uint32_t id = 0; id < 2000; ++id) cloud->SetCut(id, true);  // the first x rows
  const DrawList& list = Build();
  ASSERT_EQ(list.clouds.size(), 1u) << "two views, one buffer";
  int64_t uncut = 0, cut = 0;
  for (const auto& g : list.grass) {
    // A range may span whole neighbouring chunks; each piece must lie in its view's part.
    for (const auto& c : cloud->Chunks()) {
      // Overlap of the range with this chunk, end exclusive. A chunk keeps its uncut slots first
      // and its cut ones after: with first 100, count 50 and uncut 30, slots 100 to 129 are uncut
      // and 130 to 149 cut.
      uint32_t lo = std::max(g.firstSlot, c.first), hi = std::min(g.firstSlot + g.count, c.first + c.count);
      if (lo >= hi) continue;
      if (g.cutLook)
        EXPECT_GE(lo, c.first + c.uncut) << "cut view reads cut slots only";
      else
        EXPECT_LE(hi, c.first + c.uncut) << "uncut view reads uncut slots only";
    }
    if (g.cutLook) {
      cut += g.count;
      // Higher shape numbers have fewer triangles.
      EXPECT_GE(g.shape, 1) << "stubble never needs the five-triangle blade";
    } else {
      uncut += g.count;
    }
  }
  // Both views must draw something, and neither more than its part holds: 2,000 cut points, and
  // fewer than the 38,000 uncut ones.
  EXPECT_GT(cut, 0);
  EXPECT_LE(cut, 2000);
  EXPECT_GT(uncut, 5000);
  EXPECT_LT(uncut, 38000) << "the far part of the field is thinned";
  EXPECT_EQ(list.counts.grassInstances, uncut + cut);
  // Everything cut: the uncut view draws nothing at all.
  for (uint32_t id = 0; id < cloud->Count(); ++id) cloud->SetCut(id, true);
  for (const auto& g : Build().grass) EXPECT_TRUE(g.cutLook);
}

TEST_F(FrameBuilderScene, QualityChangesHowMuchGrassIsDrawn) {
  AddCamera("Cam", {0, 3, -12}, {15, 0, 0});
  AddField("Field", PointSubset::All, "Grass");
  auto* rs = h.world().System<RenderSystem>();
  int64_t counts[3];
  for (int q = 0; q < 3; ++q) {
    // The cast relies on the enum running from the poorest to the richest quality, as the rising
    // counts below expect.
    rs->SetQuality(static_cast<GrassQuality>(q));
    counts[q] = Build().counts.grassInstances;
  }
  EXPECT_LT(counts[0], counts[1]);
  EXPECT_LT(counts[1], counts[2]);
}

// A field planted more than four times as thick as the reference: thinned to the
// reference's blades per area except round the vehicle, where every blade is drawn.
TEST_F(FrameBuilderScene, ThickGrassIsDrawnWholeOnlyRoundTheVehicle) {
  AddCamera("Cam", {0, 6, -18}, {25, 0, 0});
  // 21 blades a unit each way make 441 per square unit, against 100 in the reference field.
  auto thick = PointCloud::Create(420 * 420);
  for (int x = 0; x < 420; ++x)
    for (int z = 0; z < 420; ++z)
      thick->SetPoint(static_cast<uint32_t>(x * 420 + z), {x / 21.0f - 10, 0, z / 21.0f - 10}, Color::White(),
                      Vector3::Up(), {1, 1});
  AddField("Thick", PointSubset::Uncut, "Grass", thick);
  h.world().System<RenderSystem>()->SetQuality(GrassQuality::High);
  // Shader globals are shared by all tests, so a vehicle position left by another one would spoil
  // this first count, which is meant to have none.
  Shader::ClearGlobals();
  const int64_t nowhere = Build().counts.grassInstances;
  // The field is 20 x 20 units at 100 blades each: 40,000, out of 176,400 planted.
  EXPECT_LT(nowhere, 20 * 20 * 100) << "no more than the reference field would draw";
  // The grass takes the vehicle's place from this global; here it stands inside the field, 12
  // units in front of the camera.
  Shader::SetGlobalVector("_PositionMoving", Vector4(0, 0, -6, 0));
  const DrawList& list = Build();
  EXPECT_GT(list.counts.grassInstances, nowhere + 5000) << "the vehicle's surroundings are drawn whole";
  const Vector3 vehicle{0, 0, -6};
  for (const auto& chunk : thick->Chunks()) {
    // Only chunks within one unit of the vehicle are sure to need every blade.
    if (chunk.bounds.SqrDistance(vehicle) > 1) continue;
    bool whole = false;
    // One range may cover several neighbouring chunks, so it has to enclose this chunk's uncut
    // slots, not match them.
    for (const auto& g : list.grass)
      whole |= g.firstSlot <= chunk.first && g.firstSlot + g.count >= chunk.first + chunk.uncut;
    EXPECT_TRUE(whole) << "the chunk under the vehicle goes whole to the shader";
  }
  // Keeps the vehicle out of later tests. The checks above are EXPECTs, which carry on after a
  // failure, so this line is still reached.
  Shader::ClearGlobals();
}

// 4,000 coins on tufts in view, each tuft tinted its own colour, and 1,000 behind the camera.
TEST_F(FrameBuilderScene, RepeatedMeshesGoAsOneInstancedDrawWithEachCopyCulledAndTinted) {
  AddCamera("Cam", {0, 2, 0});
  for (int i = 0; i < 5000; ++i) {
    // Integer division makes rows of 40: x runs from -2 to 1.9 and z from 5 to 54.5. From i = 4000
    // the pattern starts again and is mirrored behind the camera, at z -5 to -17.
    float x = static_cast<float>(i % 40) * 0.1f - 2, z = static_cast<float>(i % 4000 / 40) * 0.5f + 5;
    if (i >= 4000) z = -z;  // behind
    auto& piece = h.Make("piece");
    piece.SetPosition({x, 0, z});
    auto& tuft = h.Make("tuft", &piece);
    auto& holder = tuft.Add<MeshHolder>();
    holder.primitive = "box";
    holder.size = {0.26f, 0.08f, 0.26f};
    // The green value carries the index, so each copy can be recognised in the draw list: tuft
    // 1000 gets 0.25.
    tuft.Add<MeshDrawer>().material.color = {0, static_cast<float>(i % 4000) / 4000.0f, 0, 1};
    auto& coin = h.Make("coin", &piece);
    auto& ch = coin.Add<MeshHolder>();
    ch.primitive = "cylinder";
    ch.size = {0.24f, 0.05f, 0.24f};
    coin.Add<MeshDrawer>().material.color = {1, 0.8f, 0.2f, 1};
  }
  AddBox("Glass", {0, 0, 8}, {1, 1, 1, 0.5f});
  const DrawList& list = Build();
  // Colour is stored per instance, so 4,000 different tints do not split the batch; only the
  // different mesh does.
  EXPECT_EQ(list.opaque.size(), 2u) << "one draw for the tufts, one for the coins";
  EXPECT_EQ(list.counts.drawCalls, 1 + 2 + 1) << "sky, two batches, the blended box on its own";
  // 4,000 tufts and 4,000 coins ahead plus the glass box. The 1,000 pieces behind account for the
  // 2,000 culled meshes.
  EXPECT_EQ(list.counts.meshes, 8000 + 1);
  EXPECT_EQ(list.counts.culledMeshes, 2000);
  std::vector<int> tintSeen(4000, 0);
  for (const auto& item : list.opaque) {
    EXPECT_EQ(item.instanceCount, 4000u);
    // An item owns a run of the shared instance array, not an array of its own.
    for (uint32_t k = item.firstInstance; k < item.firstInstance + item.instanceCount; ++k) {
      const auto& inst = list.instances[k];
      EXPECT_GT(inst.model.m[3][2], 0.0f) << "only copies ahead of the camera";
      // The vertex count tells the two batches apart: a box has four vertices on each of its six
      // faces.
      if (item.mesh->VertexCount() == 24) {  // the box: its tint is its index
        // The list holds linear colours, so the tint goes back through Gamma before it is read as
        // an index: 0.25 * 4000 = 1000. Rounding absorbs the small error of the two conversions.
        int i = static_cast<int>(std::lround(Color{0, inst.color[1], 0, 1}.Gamma().g * 4000.0f));
        if (i >= 0 && i < 4000) ++tintSeen[static_cast<size_t>(i)];
      }
    }
  }
  int tinted = 0;
  // A tuft counts only if its tint was seen exactly once: a lost colour leaves 0 and a repeated
  // one gives 2, and both lower the sum.
  for (int i = 0; i < 4000; ++i) tinted += tintSeen[static_cast<size_t>(i)] == 1;
  EXPECT_EQ(tinted, 4000) << "every visible tuft keeps its own colour";
  const auto& glass = list.blended.at(0);
  EXPECT_EQ(glass.instanceCount, 1u);
  // A single mesh also goes through the instance array, as a run of one, and its alpha arrives
  // unconverted.
  EXPECT_FLOAT_EQ(list.instances[glass.firstInstance].color[3], 0.5f);
}

TEST_F(FrameBuilderScene, BadMeshIsSkippedAndLoggedOnce) {
  AddCamera("Cam", {0, 0, 0});
  auto& o = h.Make("Broken");
  o.SetPosition({0, 0, 5});
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Three vertices allow indices 0 to 2, so 7 makes the whole mesh unusable.
  mesh->SetIndices(std::vector<uint32_t>{0, 1, 7}, MeshTopology::Triangles);
  o.Add<MeshHolder>().SetMesh(mesh);
  o.Add<MeshDrawer>();
  EXPECT_TRUE(Build().opaque.empty());
  // The second build must skip the mesh again without adding a second log entry, or a broken mesh
  // would fill the log frame by frame.
  EXPECT_TRUE(Build().opaque.empty());
  EXPECT_EQ(h.log().Count("Broken: mesh not drawn: index past the last vertex"), 1);
}

// Discs lie on the object's ground plane under it, shrink and fade with its height, and
// are culled with the view like the meshes.
TEST_F(FrameBuilderScene, ContactShadowsLieOnTheGroundUnderTheirObjectsAndFadeWithHeight) {
  AddCamera("Cam", {0, 6, -10}, {30, 0, 0});
  struct Case {
    const char* name;
    Vector3 position;
    float groundY;
    bool drawn;
  } cases[] = {
      {"Resting", {1, 0.1f, 2}, 0.1f, true},
      {"Hopping", {-1, 1.6f, 2}, 0.1f, true},
      {"High up", {0, 3.2f, 2}, 0.1f, false},   // fadeHeight above its ground
      {"Below ground", {2, -0.5f, 3}, 0, true},  // counts as resting
      {"Behind the eye", {0, 0, -30}, 0, false},
  };
  for (const Case& c : cases) {
    auto& o = h.Make(c.name);
    o.SetPosition(c.position);
    auto& s = o.Add<ContactShadow>();
    s.radius = 0.8f;
    s.strength = 0.5f;
    s.groundY = c.groundY;
  }
  // A disabled shadow must not add a disc of its own to the three expected below.
  h.Make("Switched off").Add<ContactShadow>().SetEnabled(false);

  const DrawList& list = Build();
  ASSERT_EQ(list.passes.size(), 1u);
  const auto& pass = list.passes[0];
  // Each pass holds a half-open range into the list's discs: Resting, Hopping and Below ground are
  // left.
  ASSERT_EQ(pass.shadowEnd - pass.shadowBegin, 3u);
  EXPECT_EQ(list.counts.shadows, 3);
  // Looks a disc up by its x, which differs between the drawn objects, so the test does not depend
  // on the order of the discs. Gives null when there is none, which is asserted before the
  // pointers are used.
  auto find = [&](float x) -> const DrawList::ShadowDisc* {
    for (const auto& d : list.shadows)
      if (std::abs(d.center.x - x) < 1e-4f) return &d;
    return nullptr;
  };
  const auto* resting = find(1);
  const auto* hopping = find(-1);
  const auto* below = find(2);
  ASSERT_TRUE(resting && hopping && below);
  EXPECT_FLOAT_EQ(resting->center.y, 0.1f + ContactShadow::kLift) << "on its ground plane";
  EXPECT_FLOAT_EQ(resting->center.z, 2);
  EXPECT_FLOAT_EQ(resting->radius, 0.8f);
  EXPECT_FLOAT_EQ(resting->alpha, 0.5f);
  EXPECT_FLOAT_EQ(hopping->center.y, 0.1f + ContactShadow::kLift) << "the disc stays on the ground when the object leaves it";
  EXPECT_LT(hopping->radius, resting->radius);
  // At 1.5 above its ground the disc has shrunk, but is still more than half of the full 0.8 wide.
  EXPECT_GT(hopping->radius, 0.4f);
  EXPECT_LT(hopping->alpha, resting->alpha);
  EXPECT_GT(hopping->alpha, 0);
  EXPECT_FLOAT_EQ(below->alpha, 0.5f);
  // The three discs share one draw call.
  EXPECT_EQ(list.counts.drawCalls, 1 + 1) << "sky plus one batch of discs";
}

TEST(ContactShadowDisc, ShrinksAndFadesWithHeightAndNeedsASize) {
  ContactShadow s;
  s.radius = 1;
  s.strength = 0.8f;
  // The ground stays at 2 for the whole table, while the loop sets the other three values per
  // case. At y = 3 the object is 1 up out of a fade height of 2, which is the half way case.
  s.groundY = 2;
  s.fadeHeight = 2;
  struct Case {
    float y, radius, strength, fadeHeight;
    bool drawn;
    float wantRadius, wantAlpha;
  } cases[] = {
      {2, 1, 0.8f, 2, true, 1, 0.8f},
      {1, 1, 0.8f, 2, true, 1, 0.8f},          // under its ground: as on it
      {3, 1, 0.8f, 2, true, 0.75f, 0.2f},      // half way: three quarters wide, a quarter dark
      {4, 1, 0.8f, 2, false, 0, 0},
      {2, 0, 0.8f, 2, false, 0, 0},
      {2, 1, 0, 2, false, 0, 0},
      {2, 1, 1.5f, 2, true, 1, 1},             // never darker than black
      {2, 1, 0.8f, 0, true, 1, 0.8f},          // no fade height: on the ground only
      {2.01f, 1, 0.8f, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    s.radius = c.radius;
    s.strength = c.strength;
    s.fadeHeight = c.fadeHeight;
    float r = 0, a = 0;
    // Stops the test on a mismatch, because the radius and alpha mean something only when Disc
    // returns true.
    ASSERT_EQ(s.Disc(c.y, r, a), c.drawn) << "y " << c.y << " fade " << c.fadeHeight;
    if (!c.drawn) continue;
    EXPECT_FLOAT_EQ(r, c.wantRadius) << "y " << c.y;
    EXPECT_FLOAT_EQ(a, c.wantAlpha) << "y " << c.y;
  }
}

TEST_F(FrameBuilderScene, LowQualityDrawsNoContactShadows) {
  AddCamera("Cam", {0, 6, -10}, {30, 0, 0});
  h.Make("Piece").Add<ContactShadow>();
  auto* rs = h.world().System<RenderSystem>();
  for (GrassQuality q : {GrassQuality::High, GrassQuality::Medium}) {
    rs->SetQuality(q);
    // Medium keeps the shadows as High does, so only the lowest setting drops them.
    EXPECT_EQ(Build().counts.shadows, 1) << static_cast<int>(q);
  }
  rs->SetQuality(GrassQuality::Low);
  EXPECT_FALSE(rs->ContactShadows());
  const DrawList& list = Build();
  EXPECT_TRUE(list.shadows.empty());
  // The pass still has its range, but an empty one, so a loop over it draws nothing; the sky is
  // the one draw call left.
  EXPECT_EQ(list.passes[0].shadowBegin, list.passes[0].shadowEnd);
  EXPECT_EQ(list.counts.drawCalls, 1);
  // The automatic quality takes over from the Low set above. Its first step renders at full scale,
  // and contact shadows stay on as long as that holds.
  rs->SetAutoQuality(true);
  EXPECT_EQ(Build().counts.shadows, 1) << "the automatic quality starts with them";
}

}  // namespace
}  // namespace platform::testing
