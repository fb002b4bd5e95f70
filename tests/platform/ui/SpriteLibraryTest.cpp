/*
 * Checks looking up sprites by name and drawing them. Names go through the asset registry and must
 * lead to the same objects the library hands out, with an error text for unknown names. The second
 * test puts the library's sprites on a canvas in awkward sizes and counts what was drawn in one
 * frame.
 */
#include "platform/ui/SpriteLibrary.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace platform::testing {
namespace {

TEST(SpriteLibrary, NamesResolveToSharedSpritesAndUnknownOnesAreErrors) {
  SceneHarness h;
  for (const char* name : {"panel", "coin", "key", "carrot", "onion", "radish", "box_open", "box_closed", "star"}) {
    auto s = AssetRegistry::Resolve<ui::Sprite>(name);
    ASSERT_TRUE(s) << name << ": " << s.Error();
    EXPECT_EQ(s.Value()->Name(), name);
    // Compares the pointers, so a separate copy with the same name would fail.
    EXPECT_EQ(s.Value(), ui::SpriteLibrary::Get(name));
  }
  auto unknown = AssetRegistry::Resolve<ui::Sprite>("unicorn");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(unknown.Error(), "unknown sprite 'unicorn'");
  EXPECT_TRUE(ui::SpriteLibrary::Get("coin")->KeepsAspect());
  EXPECT_FALSE(ui::SpriteLibrary::Get("panel")->KeepsAspect());
}

TEST(SpriteLibrary, EverySpriteDrawsAtAnySizeAndFill) {
  SceneHarness h;
  auto& canvas = MakeCanvas(h);
  int n = 0;
  for (std::string_view name : ui::SpriteLibrary::Names()) {
    // An ordinary square, a flat strip partly filled, a single pixel, and a box with no width.
    for (auto [w, hgt, fill] : {std::array<float, 3>{64, 64, 1}, {300, 20, 0.4f}, {1, 1, 1}, {0, 50, 1}}) {
      auto& img = MakeAt<ui::Image>(h, canvas.Owner(), "img", 10, 10, w, hgt);
      img.SetSprite(ui::SpriteLibrary::Get(std::string(name)));
      img.fillAmount = fill;
      img.fillMethod = n % 2 ? ui::FillMethod::Vertical : ui::FillMethod::Horizontal;
      ++n;
    }
  }
  h.Step();
  // Even the images with no width count as drawn.
  EXPECT_EQ(h.world().System<ui::UiSystem>()->LastDrawnCount(), n);
}

}  // namespace
}  // namespace platform::testing
