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
  ASSERT_GE(fields.size(), 4u);
  GrassDrawer* first = fields[0];  // the level-1 field ahead on the left
  ASSERT_EQ(first->levelGrass, 1);
  const int total = first->GetAllPoint();
  auto* bag = h.world().FindFirst<TakerLoot>();
  auto* stick = h.world().FindFirst<ui::Joystick>();
  ASSERT_TRUE(bag && stick);

  stick->Hold({-0.45f, 1});  // ahead and a little left, into the first field
  h.StepSeconds(2.5f);
  stick->Release();
  EXPECT_GT(first->number2, 200);
  EXPECT_EQ(first->number + first->number2, total);
  EXPECT_GT(h.world().FindAll<LootDrop>().size(), 0u);

  h.StepSeconds(3.0f);  // loot lands, becomes "Loot" and flies to the bag standing by
  EXPECT_GT(bag->listObjects.size(), 0u);
  int value = bag->TakeCountMoney();
  EXPECT_EQ(value, static_cast<int>(bag->listObjects.size())) << "grass level 1: one per piece";
  for (const auto& piece : bag->listObjects) {
    EXPECT_TRUE(piece->Parent() && piece->Parent()->Parent() == &bag->Owner());
    // Carried, a piece is the bag's to move: its own behaviour is off the frame.
    EXPECT_FALSE(piece->Get<LootDrop>()->Enabled());
  }
}

}  // namespace
}  // namespace platform::testing
