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

}  // namespace
}  // namespace platform::testing
