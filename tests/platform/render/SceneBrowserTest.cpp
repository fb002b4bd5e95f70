#include "platform/render/SceneBrowser.h"

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SandboxBuilder.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Headless frames still run ImGui, so the inspector's walk over every described field of
// every object runs here; ImGui asserts on any unbalanced ID or tree push.
TEST(SceneBrowser, F1ShowsEveryObjectsFieldsHeadless) {
  SceneHarness h;
  SandboxBuilder::Build(h.world());
  auto* rs = h.world().System<RenderSystem>();
  SceneBrowser& inspector = rs->GetSceneBrowser();
  EXPECT_FALSE(inspector.open);
  Input::SetKey("f1", true);
  h.Step();
  EXPECT_TRUE(inspector.open);
  Input::SetKey("f1", false);
  for (SceneObject* root : h.world().Roots()) {
    inspector.Select(root);
    h.Step();
  }
  EXPECT_EQ(inspector.Selected(), h.world().Roots().back());
  h.world().Destroy(*h.world().Roots().back());
  h.Step(2);
  EXPECT_EQ(inspector.Selected(), nullptr) << "a destroyed selection reads as none";
  Input::SetKey("f1", true);
  h.Step();
  EXPECT_FALSE(inspector.open);
  Input::SetKey("f1", false);
}

}  // namespace
}  // namespace platform::testing
