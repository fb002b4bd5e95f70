// The whole path of one cut, in the mowing test scene: the joystick drives the vehicle
// over the grass, cut points release loot, loot lands and flies onto the bag's stack.
#include <gtest/gtest.h>

#include "grass/GrassDrawer.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "platform/ui/Joystick.h"
#include "gamesupport/GameHarness.h"
#include "world/LootDrop.h"
#include "world/TakerLoot.h"

namespace platform::testing {
namespace {

TEST(CutToBag, DrivingOverTheFieldFillsTheBag) {
  GameHarness h(0.02f);
  SceneList::LoadFile(AssetDir::File("scenes/mowing.json").string());
  h.Step();
  auto fields = h.world().FindAll<GrassDrawer>();
  ASSERT_EQ(fields.size(), 2u);
  auto* bag = h.world().FindFirst<TakerLoot>();
  auto* stick = h.world().FindFirst<ui::Joystick>();
  ASSERT_TRUE(bag && stick);

  stick->Hold({0, 1});  // straight ahead, up the seam between the two fields
  h.StepSeconds(2.5f);
  stick->Release();
  int cut = fields[0]->number2 + fields[1]->number2;
  EXPECT_GT(cut, 200);
  EXPECT_EQ(fields[0]->number + fields[0]->number2, 10000);
  EXPECT_GT(h.world().FindAll<LootDrop>().size(), 0u);

  h.StepSeconds(3.0f);  // loot lands, becomes "Loot" and flies to the bag standing by
  EXPECT_GT(bag->listObjects.size(), 0u);
  int value = bag->TakeCountMoney();
  EXPECT_EQ(value, static_cast<int>(bag->listObjects.size())) << "grass level 1: one per piece";
  for (const auto& piece : bag->listObjects) EXPECT_TRUE(piece->Parent() && piece->Parent()->Parent() == &bag->Owner());
}

}  // namespace
}  // namespace platform::testing
