// The floating price text: "+N" in plain digits and the given colour; it drifts sideways
// by at most 1, rises 2 over half a second while growing, faces the camera, then goes.
#include "world/LootCoast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

TEST(LootCoast, WritesThePriceInPlainDigitsAndColour) {
  struct Case {
    int value;
    const char* text;
  };
  // Zero still gets its plus sign, 12345 shows that no thousands separator is put in, and the last
  // value is the largest a 32-bit int can hold.
  for (auto c : {Case{3, "+3"}, Case{0, "+0"}, Case{12345, "+12345"}, Case{2147483647, "+2147483647"}}) {
    GameHarness h;
    SceneObject& o = h.Make("Price");
    auto& label = o.Add<ui::Text>();
    label.world = true;
    auto& price = o.Add<LootCoast>();
    price.text = &label;
    price.SetCoast(c.value, {0.9f, 0.2f, 0.1f, 1});
    EXPECT_EQ(label.GetText(), c.text);
    EXPECT_EQ(label.color, (Color{0.9f, 0.2f, 0.1f, 1}));
  }
}

TEST(LootCoast, TheTemplateRisesFacingTheCameraAndRemovesItself) {
  GameHarness h(0.01f);
  SceneObject& camObject = h.Make("Main Camera");
  camObject.SetPosition({0, 8, -8});
  camObject.SetEulerAngles({40, 20, 0});
  camObject.Add<Camera>().isMain = true;
  SceneObject& parent = h.Make("Bag");
  parent.SetPosition({5, 1, 3});

  auto tmpl = Template::Load("price_text");
  ASSERT_TRUE(tmpl.Ok()) << tmpl.Error();
  SceneObject& copy = Spawn(*tmpl.Value(), &parent);
  // The price text removes itself, after which the plain reference copy must not be used. This Ref
  // turns false instead, so the last check goes through it.
  Ref<SceneObject> ref(copy);
  auto* price = copy.FindInChildren<LootCoast>();
  ASSERT_TRUE(price && price->text);
  EXPECT_TRUE(price->text->world) << "a label in the world, over the vehicle";
  Vector3 spawned = copy.Position();

  // The sideways drift is already in the position after this first frame. It is measured here and
  // compared again near the end, which would expose a drift added on every frame.
  h.Step();
  float dx = copy.Position().x - spawned.x;
  EXPECT_LE(std::fabs(dx), 1.0f + 1e-5f);
  h.StepSeconds(0.45f);
  ASSERT_TRUE(ref);
  // By now 46 frames of 0.01 s have run, or 0.46 s of the half second. An even rise of 2 would
  // stand at 1.84, a little over the 1.8 asked for.
  EXPECT_GT(copy.Position().y, spawned.y + 1.8f);
  EXPECT_GT(copy.LocalScale().x, Template::Load("price_text").Value()->Scale().x);
  Quaternion facing = price->text->Owner().Rotation(), cam = camObject.Rotation();
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped before it is compared with 1.
  EXPECT_GT(std::fabs(Quaternion::Dot(facing, cam)), 0.9999f) << "turned to the camera";
  EXPECT_NEAR(copy.Position().x, spawned.x + dx, 1e-4f) << "the drift is taken once";

  h.StepSeconds(0.1f);
  EXPECT_FALSE(ref) << "gone when it has risen";
}


// A sale sends dozens of prices up at once over the bag: those of one colour within a
// moment read as one sum, another colour goes up a line higher, and a later price starts
// its own label. The hidden ones live out their half second like any other.
TEST(LootCoast, PricesOfOneSaleMergeIntoOneReadableLabel) {
  GameHarness h(0.05f);
  SceneObject& bag = h.Make("Bag");
  bag.SetPosition({5, 1, 3});
  auto tmpl = Template::Load("price_text");
  ASSERT_TRUE(tmpl.Ok()) << tmpl.Error();
  const Color green{0.2f, 0.8f, 0.3f, 1}, purple{0.4f, 0.1f, 0.5f, 1};
  auto price = [&](SceneObject& parent, int value, Color color) -> LootCoast& {
    LootCoast& p = *Spawn(*tmpl.Value(), &parent).FindInChildren<LootCoast>();
    p.SetCoast(value, color);
    return p;
  };

  LootCoast& first = price(bag, 12, green);
  std::vector<LootCoast*> same;
  for (int i = 0; i < 4; ++i) same.push_back(&price(bag, 12, green));
  EXPECT_EQ(first.text->GetText(), "+60");
  EXPECT_FALSE(first.Merged());
  for (LootCoast* p : same) {
    EXPECT_TRUE(p->Merged());
    EXPECT_FALSE(p->text->Enabled()) << "a merged price is not drawn";
  }
  LootCoast& other = price(bag, 7, purple);
  EXPECT_FALSE(other.Merged()) << "another colour keeps its own label";
  EXPECT_EQ(other.text->GetText(), "+7");
  EXPECT_GT(other.Owner().Position().y, first.Owner().Position().y + 0.6f) << "a line above the first";

  // Under another parent a price stands alone; prices without one (a wall's pieces) merge
  // where they are close together.
  SceneObject& other_bag = h.Make("Other Bag");
  other_bag.SetPosition({5, 1, 3});
  EXPECT_FALSE(price(other_bag, 5, green).Merged());
  auto loose = [&](Vector3 at) -> LootCoast& {
    LootCoast& p = *Spawn(*tmpl.Value(), at, Quaternion::Identity()).FindInChildren<LootCoast>();
    p.SetCoast(5, green);
    return p;
  };
  LootCoast& piece = loose({20, 1, 0});
  EXPECT_TRUE(loose({20.6f, 1.2f, 0}).Merged());
  EXPECT_FALSE(loose({20 + 2 * LootCoast::kMergeDistance, 1, 0}).Merged());
  EXPECT_EQ(piece.text->GetText(), "+10");

  h.StepSeconds(LootCoast::kMergeSeconds + 0.05f);
  LootCoast& later = price(bag, 12, green);
  EXPECT_FALSE(later.Merged()) << "past the moment a price starts a new label";
  EXPECT_EQ(first.text->GetText(), "+60");

  Ref<SceneObject> hidden(same[0]->Owner());
  h.StepSeconds(0.3f);
  EXPECT_FALSE(hidden) << "a merged price goes with its own tween, as before";
}

}  // namespace
}  // namespace platform::testing
