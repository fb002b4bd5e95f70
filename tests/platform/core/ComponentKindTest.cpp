// Lookups by type answer as a cast would: derived classes are found through their bases'
// kinds, a class deriving from one with a kind is not mistaken for its base, and parts
// being destroyed are skipped.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A game's button: a Button by its kind, but not every Button is one.
class ShopButton : public ui::Button {};

TEST(ComponentKind, GetFindsWhatACastFindsAndNothingElse) {
  SceneHarness h;
  SceneObject& o = h.Make("o");
  auto& rect = o.Add<ui::Rect>();
  auto& image = o.Add<ui::Image>();
  auto& plain = o.Add<ui::Button>();
  auto& shop = o.Add<ShopButton>();
  auto& body = o.Add<CharacterBody>();

  EXPECT_EQ(o.Get<ui::Rect>(), &rect);
  EXPECT_EQ(o.Get<ui::Widget>(), &image);  // first in order, of a derived class
  EXPECT_EQ(o.Get<ui::Button>(), &plain);
  EXPECT_EQ(o.Get<ShopButton>(), &shop);  // not the plain button before it
  EXPECT_EQ(o.Get<Collider>(), &body);
  EXPECT_EQ(o.Get<CharacterBody>(), &body);
  EXPECT_EQ(o.Get<RigidBody>(), nullptr);
  EXPECT_EQ(o.Get<ui::Canvas>(), nullptr);
  EXPECT_EQ(o.GetAll<ui::Widget>(), (std::vector<ui::Widget*>{&image, &plain, &shop}));
  EXPECT_EQ(o.GetAll<ui::Button>(), (std::vector<ui::Button*>{&plain, &shop}));

  h.world().Destroy(plain);
  EXPECT_EQ(o.Get<ui::Button>(), &shop);
  EXPECT_EQ(o.GetAll<ui::Widget>(), (std::vector<ui::Widget*>{&image, &shop}));
}

TEST(ComponentKind, ACollidersKindDoesNotReachOtherParts) {
  SceneHarness h;
  SceneObject& o = h.Make("o");
  auto& box = o.Add<BoxCollider>();
  auto& rb = o.Add<RigidBody>();
  EXPECT_TRUE(box.HasKind(kColliderKind));
  EXPECT_FALSE(box.HasKind(kCharacterBodyKind));
  EXPECT_FALSE(rb.HasKind(kColliderKind));
  EXPECT_EQ(o.Get<Collider>(), &box);
  EXPECT_EQ(o.Get<CharacterBody>(), nullptr);
  EXPECT_EQ(o.Get<RigidBody>(), &rb);
  EXPECT_EQ(o.FindInChildren<RigidBody>(), &rb);
}

}  // namespace
}  // namespace platform::testing
