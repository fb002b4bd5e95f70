/*
 * Checks what releasing the graphics does to shared resources, by comparing textures and meshes
 * fetched before the release with those fetched after it. Identity is compared both by the object
 * itself and by its serial.
 */
#include "platform/render/RenderModule.h"

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/Texture.h"
#include "platform/scene/AssetRegistry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A lost GL context: the shared textures and primitive meshes are made again for whoever
// asks next, while what holders already have stays theirs.
TEST(RenderModule, ReleasingGraphicsMakesTheSharedTexturesAndPrimitiveMeshesAnew) {
  SceneHarness h;
  auto white = AssetRegistry::Resolve<Texture>("white");
  ASSERT_TRUE(white);
  EXPECT_EQ(AssetRegistry::Resolve<Texture>("white").Value(), white.Value()) << "one texture per name";
  auto& first = h.Make("first").Add<MeshHolder>();
  auto& second = h.Make("second").Add<MeshHolder>();
  // Both holders name the same primitive and leave the size alone, which is what entitles them to
  // one shared mesh.
  first.primitive = second.primitive = "box";
  const auto boxMesh = first.GetMesh();
  ASSERT_TRUE(boxMesh);
  ASSERT_EQ(second.GetMesh(), boxMesh) << "one mesh per primitive and size";

  Runtime::Current().ReleaseGraphics();
  auto again = AssetRegistry::Resolve<Texture>("white");
  ASSERT_TRUE(again);
  EXPECT_NE(again.Value(), white.Value());
  EXPECT_NE(again.Value()->Serial(), white.Value()->Serial()) << "the renderer uploads it afresh";
  EXPECT_EQ(first.GetMesh(), boxMesh) << "a holder keeps the mesh it has";
  // A new holder is needed to see the remade mesh, since the first goes on returning the one it
  // got before the release.
  auto& third = h.Make("third").Add<MeshHolder>();
  third.primitive = "box";
  ASSERT_TRUE(third.GetMesh());
  EXPECT_NE(third.GetMesh(), boxMesh);
  EXPECT_NE(third.GetMesh()->Serial(), boxMesh->Serial());
}

}  // namespace
}  // namespace platform::testing
