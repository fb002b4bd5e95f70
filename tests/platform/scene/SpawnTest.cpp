/*
 * Spawns copies of the sample_loot template and checks that each is a separate object tree with
 * its own values and inner references. A template is loaded by name into a reference, and Spawn
 * turns that into live objects at a given place, optionally under a parent whose active state
 * decides when creation handlers run.
 */
#include "platform/scene/Spawn.h"

#include <gtest/gtest.h>

#include "SampleComponents.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A failed load is recorded without stopping and yields an empty reference, because ASSERT cannot
// return from a function that has a result. Callers that must not go on without the template check
// it themselves.
AssetRef<Template> Loot() {
  auto t = Template::Load("sample_loot");
  EXPECT_TRUE(t.Ok()) << t.Error();
  return {"sample_loot", t.Ok() ? t.Value() : nullptr};
}

TEST(Spawn, EachCopyHasItsOwnObjectsAndReferencesPointIntoIt) {
  SceneHarness h;
  RegisterSampleComponents();
  AssetRef<Template> loot = Loot();
  ASSERT_TRUE(loot);
  EXPECT_EQ(Template::Load("sample_loot").Value(), loot.value) << "parsed once, then cached";

  SceneObject& a = Spawn(loot, {1, 0, 0}, loot->Rotation());
  SceneObject& b = Spawn(loot, {5, 0, 2}, loot->Rotation());
  ASSERT_NE(&a, &b);
  for (SceneObject* copy : {&a, &b}) {
    auto* piece = copy->Get<SampleLootPiece>();
    ASSERT_NE(piece, nullptr);
    SceneObject* mesh = copy->Find("Mesh");
    ASSERT_NE(mesh, nullptr);
    // Compared with the mesh found under this very copy, so a reference into the template or the
    // other copy fails.
    EXPECT_EQ(piece->mesh.Get(), mesh);
    EXPECT_EQ(piece->counter.Get(), mesh->Get<SampleCounter>());
    EXPECT_EQ(mesh->Get<SampleCounter>()->creates, 1) << "creation handlers run inside Spawn";
    EXPECT_EQ(piece->value, 3);
    EXPECT_LT(Quaternion::Angle(copy->Rotation(), Quaternion::Euler(0, 45, 0)), 0.1f);
    EXPECT_EQ(copy->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
  }
  EXPECT_EQ(a.Position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(b.Position(), (Vector3{5, 0, 2}));
  a.Get<SampleLootPiece>()->value = 99;
  EXPECT_EQ(b.Get<SampleLootPiece>()->value, 3);
  EXPECT_EQ(Spawn(*loot).Get<SampleLootPiece>()->value, 3) << "copies never write back into the template";
}

TEST(Spawn, UnderAParentTakesWorldPlacementAndWaitsWhileTheParentIsInactive) {
  SceneHarness h;
  RegisterSampleComponents();
  AssetRef<Template> loot = Loot();
  SceneObject& parent = h.Make("Parent");
  parent.SetPosition({10, 0, 0});
  parent.SetActive(false);
  SceneObject& copy = Spawn(loot, {12, 1, 0}, Quaternion::Identity(), &parent);
  EXPECT_EQ(copy.Parent(), &parent);
  // The placement is in world space: 12 - 10 gives a local x of 2, while y and z are unchanged by
  // the parent.
  EXPECT_EQ(copy.LocalPosition(), (Vector3{2, 1, 0}));
  auto* counter = copy.Find("Mesh")->Get<SampleCounter>();
  EXPECT_EQ(counter->creates, 0);
  parent.SetActive(true);
  EXPECT_EQ(counter->creates, 1);
}

}  // namespace
}  // namespace platform::testing
