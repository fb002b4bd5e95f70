/*
 * Builds the sandbox world without a window, once in code and once from its scene file, and checks
 * what comes out. Both tests reduce a world to the same summary of root names, field points and
 * draw list counts. The first holds that summary to absolute numbers, the second only compares the
 * two worlds with each other.
 */
#include "platform/render/SandboxBuilder.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/DemoGrass.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneLoader.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

struct Summary {
  std::set<std::string> names;
  uint32_t points = 0, cut = 0;
  int meshes = 0, passes = 0;
  int64_t blades = 0;
};

// A missing field, grass or cloud leaves the point counts at zero, so the caller's expectations
// fail instead of a null being followed.
Summary Summarise(SceneHarness& h) {
  Summary s;
  for (SceneObject* r : h.world().Roots()) s.names.insert(r->Name());
  auto* field = h.world().FindByPath("Field");
  auto* grass = field ? field->Get<DemoGrass>() : nullptr;
  if (grass && grass->Cloud()) {
    s.points = grass->Cloud()->Count();
    s.cut = grass->Cloud()->CountOf(PointSubset::Cut);
  }
  // Set before the draw list is built, so every summary is taken at one screen size.
  Screen::SetSize(1280, 720);
  const DrawList& list = h.world().System<RenderSystem>()->BuildDrawList();
  s.meshes = list.counts.meshes;
  s.passes = static_cast<int>(list.passes.size());
  s.blades = list.counts.grassInstances;
  return s;
}

TEST(SandboxBuilder, BuildsTheSandboxHeadlessWithoutGl) {
  SceneHarness h;
  SandboxBuilder::Build(h.world());
  h.Step(3);
  Summary s = Summarise(h);
  EXPECT_EQ(s.points, 160000u);
  // The mown patch: a disc of radius 3.5 at 100 points per square unit.
  EXPECT_NEAR(static_cast<double>(s.cut), 3.14159 * 3.5 * 3.5 * 100, 150);
  EXPECT_EQ(s.passes, 1);
  EXPECT_GE(s.meshes, 10);
  EXPECT_GT(s.blades, 10000);
  EXPECT_LT(s.blades, 160000);
  ASSERT_NE(Camera::MainCamera(), nullptr);
  EXPECT_EQ(Camera::MainCamera()->Owner().Name(), "Main Camera");
  auto* cut = h.world().FindByPath("Field Cut");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Get<MeshHolder>()->GetMesh()->VertexCount(), s.cut) << "the cut view shows the cut points";
  for (const auto& line : h.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(SandboxBuilder, SceneFileHoldsTheSameSandbox) {
  Summary built, loaded;
  {
    SceneHarness h;
    SandboxBuilder::Build(h.world());
    built = Summarise(h);
  }
  {
    SceneHarness h;
    auto* loader = h.world().System<SceneLoader>();
    ASSERT_NE(loader, nullptr);
    Result<void> status = loader->LoadFileNow(std::string(MOWFIELD_SOURCE_DIR) + "/assets/scenes/sandbox.json");
    ASSERT_TRUE(status) << status.Error();
    loaded = Summarise(h);
  }
  EXPECT_EQ(loaded.names, built.names);
  EXPECT_EQ(loaded.points, built.points);
  EXPECT_EQ(loaded.cut, built.cut);
  EXPECT_EQ(loaded.meshes, built.meshes);
  EXPECT_EQ(loaded.blades, built.blades) << "same camera, same field, same thinning";
}

}  // namespace
}  // namespace platform::testing
