/*
 * Drives a vehicle with a cutting volume over grass fields in a headless scene and checks which
 * fields the volume lists, when it cuts them and which events it passes on. A test moves the
 * vehicle by setting its position and then steps the harness, since contacts are reported during
 * the step. The step that enters a field only lists it, and cutting starts with the next one, so
 * the number of steps between checks matters. The scene objects belong to the harness's world,
 * which must outlive the rig pointing at them.
 */
#include "grass/Cutter.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/render/Shader.h"
#include "gamesupport/GameFixtures.h"
#include "vehicle/Character.h"
#include "world/Items.h"

namespace platform::testing {
namespace {

// At this frame time one Step() brings one round of contact reports, which lets a test tell the
// entry from the first stay.
constexpr float kStep = 0.02f;  // one physics step per frame

struct Rig {
  SceneObject* vehicle;
  Cutter* cutter;
  Character* character;
};

// A vehicle (moving side: a character body) with the cutting volume as a child.
Rig MakeVehicle(GameHarness& h, Vector3 at) {
  SceneObject& v = h.Make("Vehicle");
  v.SetTag("Player");
  v.SetPosition(at);
  v.Add<CharacterBody>();
  auto& character = v.Add<Character>();
  character.cutSize = 1.5f;  // the vehicle sizes its volume on its first frame
  SceneObject& c = h.Make("Cutter", &v);
  c.SetTag("Cutter");
  // One unit ahead in z, so a vehicle placed at z = -1 has its volume centred on the origin.
  c.SetLocalPosition({0, 0, 1});
  auto& capsule = c.Add<CapsuleCollider>();
  capsule.isTrigger = true;
  capsule.radius = 1.5f;
  auto& cutter = c.Add<Cutter>();
  return {&v, &cutter, &character};
}

// The box covers the same 10 by 10 extent as the default patch. It is added after MakeField has
// awakened the field, so callers must step before they expect a contact.
GrassDrawer& FieldWithCollider(GameHarness& h, const char* name, Vector3 at, int level = 1) {
  FieldSpec layout;
  layout.name = name;
  layout.position = at;
  layout.levelGrass = level;
  auto& field = MakeField(h, layout);
  auto& box = field.Owner().Add<BoxCollider>();
  box.isTrigger = true;
  box.size = {10, 0.5f, 10};
  return field;
}

TEST(Cutter, CutsOnStayNotOnEntryAndForgetsAFieldThatLeaves) {
  GameHarness h(kStep);
  int ends = 0;
  SceneObject& listener = h.Make("listener");
  Cutter::OnEndGrassCut.Subscribe(listener, [&] { ++ends; });
  Rig rig = MakeVehicle(h, {0, 0, -30});
  auto& field = FieldWithCollider(h, "Grass", {0, 0, 0});
  h.Step();
  ASSERT_TRUE(rig.cutter->drawers.empty());

  rig.vehicle->SetPosition({0, 0, -1});  // the volume (1 ahead) now sits over the field's middle
  h.Step();
  ASSERT_EQ(rig.cutter->drawers.size(), 1u);
  EXPECT_EQ(field.number2, 0) << "entering does not cut";
  h.Step();
  EXPECT_GT(field.number2, 0);
  Vector4 pos = Shader::GetGlobalVector("_PositionMoving");
  EXPECT_FLOAT_EQ(pos.z, 0.0f);

  // The volume lands at z = 41, well past the field's far edge at z = 5, so the exit empties the
  // list.
  rig.vehicle->SetPosition({0, 0, 40});
  h.Step();
  EXPECT_TRUE(rig.cutter->drawers.empty());
  EXPECT_EQ(ends, 1);
}

TEST(Cutter, TwoOverlappingFieldsAreBothListedAndLeaveOneByOne) {
  GameHarness h(kStep);
  int ends = 0;
  SceneObject& listener = h.Make("listener");
  Cutter::OnEndGrassCut.Subscribe(listener, [&] { ++ends; });
  // With the volume at the origin and a radius of 1.5, both boxes are in reach: A ends at x = -0.5
  // and B starts at x = 0.5.
  Rig rig = MakeVehicle(h, {0, 0, -1});
  auto& a = FieldWithCollider(h, "A", {-5.5f, 0, 0});
  auto& b = FieldWithCollider(h, "B", {5.5f, 0, 0});
  h.Step(3);
  ASSERT_EQ(rig.cutter->drawers.size(), 2u);
  EXPECT_GT(a.number2, 0);
  EXPECT_GT(b.number2, 0);
  // The volume now spans x from 6.5 to 9.5, inside B and clear of A. The end event comes for A
  // alone, even though B is still being cut.
  rig.vehicle->SetPosition({8, 0, -1});  // over B only
  h.Step();
  ASSERT_EQ(rig.cutter->drawers.size(), 1u);
  EXPECT_EQ(rig.cutter->drawers[0].Get(), &b);
  EXPECT_EQ(ends, 1);
}

TEST(Cutter, EveryListedFieldIsCutOncePerOverlappingGrassColliderEachStep) {
  // Each grass collider inside reports a stay every step, and each report cuts every listed
  // field: with two fields under the brush each is cut twice a step. Beside every field lies
  // a twin that no collider reports, cut by hand as often where the volume stands; the two
  // stay alike only if the count is right. (A second call at the same spot is not idle: it
  // takes the neighbours the first one skipped.)
  struct Case {
    const char* what;
    std::vector<Vector3> fields;
  };
  const Case cases[] = {
      {"one field", {{0, 0, 0}}},
      {"two overlapping fields", {{-5.5f, 0, 0}, {5.5f, 0, 0}}},
      {"three overlapping fields", {{-5.5f, 0, 0}, {5.5f, 0, 0}, {0, 0, 5.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h(kStep);
    Rig rig = MakeVehicle(h, {0, 0, -1});  // the volume sits at the origin
    std::vector<GrassDrawer*> fields, twins;
    for (size_t i = 0; i < c.fields.size(); ++i) {
      std::string n = std::to_string(i);
      fields.push_back(&FieldWithCollider(h, ("Field" + n).c_str(), c.fields[i]));
      FieldSpec twin;
      twin.name = "Twin" + n;
      twin.position = c.fields[i];
      twins.push_back(&MakeField(h, twin));
    }
    // Stops on the very step that lists the last field. One step more would already cut, and the
    // twins would start behind.
    for (int frame = 0; frame < 10 && rig.cutter->drawers.size() < fields.size(); ++frame) h.Step();
    ASSERT_EQ(rig.cutter->drawers.size(), fields.size());
    for (GrassDrawer* f : fields) ASSERT_EQ(f->number2, 0) << "entering does not cut";
    for (int step = 1; step <= 4; ++step) {
      h.Step();
      Vector3 at = rig.cutter->Owner().Position();
      for (size_t i = 0; i < fields.size(); ++i) {
        // One call per field stands for one stay report per collider: with three fields, each twin
        // is cut three times a step.
        for (size_t report = 0; report < fields.size(); ++report) twins[i]->Cutter(at, rig.cutter->cutSize);
        ASSERT_GT(twins[i]->number2, 0) << "field " << i << " lies under the brush";
        EXPECT_EQ(fields[i]->number2, twins[i]->number2) << "field " << i << ", step " << step;
      }
    }
    // Equal counts could hide different points, so the cut lists are compared too, including the
    // order in which the points went.
    for (size_t i = 0; i < fields.size(); ++i)
      EXPECT_EQ(fields[i]->Lists().positions2, twins[i]->Lists().positions2) << "field " << i;
  }
}

TEST(Cutter, BoostPlacesAndSizesTheVolume) {
  struct Case {
    float radish;
    bool start;
    float value;
    float expectRadius;
    Vector3 expectLocal;
  };
  // The radius is the radish boost times the start value: 1 * 4 = 4 and 2 * 1.5 = 3. A started
  // boost centres the volume on the vehicle; otherwise it sits one unit ahead.
  const Case cases[] = {
      {1, true, 4, 4, {0, 0, 0}},
      {2, false, 1.5f, 3, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    GameHarness h(kStep);
    Rig rig = MakeVehicle(h, {0, 0, -30});
    // Gets the vehicle's own first-frame sizing out of the way, which would otherwise come after
    // the boost.
    h.Step();
    rig.cutter->AddRadishBoost(c.radish);
    rig.cutter->StartBoost(c.start, c.value);
    EXPECT_FLOAT_EQ(rig.cutter->cutSize, c.expectRadius);
    EXPECT_FLOAT_EQ(rig.cutter->Get<CapsuleCollider>()->radius, c.expectRadius);
    EXPECT_EQ(rig.cutter->Owner().LocalPosition(), c.expectLocal);
  }
}

TEST(Cutter, MaxLevelGrassTakesTheFirstOfTheHighest) {
  GameHarness h(kStep);
  Rig rig = MakeVehicle(h, {0, 0, -30});
  EXPECT_EQ(rig.cutter->MaxLevelGrass(), nullptr);
  auto& l2 = FieldWithCollider(h, "L2", {100, 0, 0}, 2);
  auto& l5a = FieldWithCollider(h, "L5a", {200, 0, 0}, 5);
  auto& l5b = FieldWithCollider(h, "L5b", {300, 0, 0}, 5);
  // The list is filled by hand because the fields lie far out of the volume's reach. Two of them
  // tie at level 5, so list order decides.
  rig.cutter->drawers = {&l2, &l5a, &l5b};
  EXPECT_EQ(rig.cutter->MaxLevelGrass(), &l5a);
}

TEST(Cutter, TouchingAKeyMarksTheVehicleAtOnceAndTakesTheItemOnce) {
  GameHarness h(kStep);
  Rig rig = MakeVehicle(h, {0, 0, -30});
  SceneObject& key = h.Make("Key");
  key.SetTag("Item");
  key.SetPosition({0, 0, 5});
  auto& box = key.Add<BoxCollider>();
  auto& item = key.Add<Items>();
  item.type = ItemType::KEY;
  h.Step();
  rig.vehicle->SetPosition({0, 0, 4});
  h.Step();
  EXPECT_TRUE(rig.character->findKey);
  // With the collider off, the later steps cannot report the same key again, which keeps the log
  // count below at one.
  EXPECT_FALSE(box.Enabled());
  EXPECT_FALSE(item.startTake);
  h.Step(10);
  EXPECT_EQ(h.log().Count("Take loot"), 1);
  // Together with the ten steps of 0.02 s this makes about 0.9 s since the touch, still short of
  // the item's one-second wait.
  h.StepSeconds(0.7f);
  EXPECT_FALSE(item.startTake) << "the item's own pick-up waits a second (its flight: ItemsTest)";
}

TEST(Cutter, ADestroyedVolumeNoLongerRelays) {
  GameHarness h(kStep);
  int relayed = 0;
  SceneObject& listener = h.Make("listener");
  Cutter::OnStartGrassCut.Subscribe(listener, [&] { ++relayed; });
  Rig rig = MakeVehicle(h, {0, 0, -30});
  h.Step();
  GrassDrawer::OnStartGrassCut.Raise();
  EXPECT_EQ(relayed, 1);
  h.world().Destroy(*rig.vehicle);
  h.Step();
  // The listener is still alive here, so a count that stays at 1 shows that the destroyed cutter
  // has let go of the field's event.
  GrassDrawer::OnStartGrassCut.Raise();
  EXPECT_EQ(relayed, 1);
}

}  // namespace
}  // namespace platform::testing
