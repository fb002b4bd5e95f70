/*
 * Loads scenes given as inline JSON into a world, writes that world out through SceneWriter and
 * checks what comes back. BuildSceneText returns an empty string on success, so comparing its
 * result with "" prints the load error when there is one. The round trip runs one set of checks on
 * the world before writing and again after reloading. The sample components are registered before
 * a scene is built, since the text names component types by string.
 */
#include "platform/scene/SceneWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Layers.h"
#include "platform/scene/PlanCompiler.h"
#include "SampleComponents.h"
#include "SceneText.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Refers to objects by id, by path, and by path with a component name, and sets a layer both by
// name and by number. The null slot, the entry without a prefab, the disabled component and the
// inactive child are there because a writer could easily drop them.
const char* kEveryKind = R"({"objects": [
  {"name": "Sink", "tag": "Player", "layer": "Grass", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "KitchenSink", "fields": {
     "flag": true, "count": -7, "ratio": 0.1, "label": "hello", "size": [1.5, 2.5], "offset": [1, -2, 3],
     "tint": "#ff000080", "turn": [10, 20, 30], "flavour": "Sweet",
     "target": {"id": "other"}, "counter": {"path": "Sink/Slot2"},
     "prefab": {"template": "sample_loot"}, "tuning": {"config": "sample_tuning"}, "clip": "engine1",
     "weights": [0.5, 1, 2], "points": [[1, 2, 3], [4, 5, 6]], "names": ["a", "b"],
     "slots": [{"path": "Sink/Slot1"}, null, {"path": "Other"}],
     "counters": [{"path": "Sink/Slot2", "component": "SampleCounter"}],
     "entries": [{"prefab": "sample_loot", "amount": 3}, {"amount": 4}],
     "single": {"amount": 9}}},
     {"type": "SampleCounter", "enabled": false}],
   "children": [{"name": "Slot1", "active": false}, {"name": "Slot2", "layer": 17, "components": [{"type": "SampleCounter"}]}]},
  {"name": "Other", "id": "other"}]})";

// Checks against literals and looks every object up afresh, so it can run on the first world and
// on the reloaded one. It returns void because the ASSERT macros need that.
void ExpectEveryKind(World& w) {
  auto* sink = w.FindFirst<KitchenSink>();
  ASSERT_NE(sink, nullptr);
  SceneObject& o = sink->Owner();
  EXPECT_EQ(o.Tag(), "Player");
  EXPECT_EQ(o.Layer(), Layers::kGrass);
  EXPECT_EQ(o.LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_LT(Quaternion::Angle(o.LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(o.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_TRUE(sink->flag);
  EXPECT_EQ(sink->count, -7);
  // 0.1 has no exact float value, so exact equality here also demands that the written number
  // reads back as the same float.
  EXPECT_EQ(sink->ratio, 0.1f);
  EXPECT_EQ(sink->label, "hello");
  EXPECT_EQ(sink->size.x, 1.5f);
  EXPECT_EQ(sink->size.y, 2.5f);
  EXPECT_EQ(sink->offset, (Vector3{1, -2, 3}));
  EXPECT_EQ(sink->tint, (Color{1, 0, 0, 128.0f / 255.0f}));
  EXPECT_LT(Quaternion::Angle(sink->turn, Quaternion::Euler(10, 20, 30)), 0.1f);
  EXPECT_EQ(sink->flavour, Flavour::Sweet);
  SceneObject* other = w.FindByPath("Other");
  SceneObject* slot1 = o.Find("Slot1");
  SceneObject* slot2 = o.Find("Slot2");
  // Other stands after Sink in the text, so this reference can only resolve once the later object
  // exists.
  EXPECT_EQ(sink->target.Get(), other);
  EXPECT_EQ(sink->counter.Get(), slot2->Get<SampleCounter>());
  ASSERT_TRUE(sink->prefab);
  EXPECT_EQ(sink->prefab.name, "sample_loot");
  EXPECT_EQ(sink->prefab->Name(), "SampleLoot");
  ASSERT_TRUE(sink->tuning);
  EXPECT_EQ(sink->tuning->prices, (std::vector<int>{10, 20, 40}));
  ASSERT_TRUE(sink->clip);
  EXPECT_EQ(sink->clip->name, "engine1");
  EXPECT_EQ(sink->weights, (std::vector<float>{0.5f, 1, 2}));
  EXPECT_EQ(sink->points, (std::vector<Vector3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(sink->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(sink->slots.size(), 3u);
  EXPECT_EQ(sink->slots[0].Get(), slot1);
  // A null must keep its place: dropping it would leave two slots and move Other from index 2 to
  // 1.
  EXPECT_TRUE(sink->slots[1].IsEmpty());
  EXPECT_EQ(sink->slots[2].Get(), other);
  ASSERT_EQ(sink->counters.size(), 1u);
  EXPECT_EQ(sink->counters[0].Get(), slot2->Get<SampleCounter>());
  ASSERT_EQ(sink->entries.size(), 2u);
  EXPECT_EQ(sink->entries[0].prefab.Get(), sink->prefab.Get()) << "templates are loaded once and shared";
  EXPECT_EQ(sink->entries[0].amount, 3);
  EXPECT_FALSE(sink->entries[1].prefab);
  EXPECT_EQ(sink->entries[1].amount, 4);
  EXPECT_EQ(sink->single.amount, 9);
  EXPECT_FALSE(o.Get<SampleCounter>()->Enabled());
  EXPECT_FALSE(slot1->ActiveSelf());
  EXPECT_EQ(slot2->Layer(), 17);
}

TEST(SceneWriter, EveryFieldKindSurvivesLoadWriteLoad) {
  SceneHarness h;
  RegisterSampleComponents();
  ASSERT_EQ(BuildSceneText(h.world(), kEveryKind), "");
  ExpectEveryKind(h.world());

  auto written = SceneWriter::WriteScene(h.world().Roots());
  ASSERT_TRUE(written.Ok()) << written.Error();
  std::string text = written.Value().dump(2);
  // Clears the first world so that lookups by type and path can only find what the written text
  // builds.
  h.world().DestroyAll();
  ASSERT_EQ(BuildSceneText(h.world(), text, "written.json"), "") << text;
  ExpectEveryKind(h.world());

  auto again = SceneWriter::WriteScene(h.world().Roots());
  ASSERT_TRUE(again.Ok()) << again.Error();
  // Compares the parsed JSON of both writes, which catches small drift that the 0.1 tolerance on
  // the rotations would let through.
  EXPECT_EQ(again.Value(), written.Value()) << "writing is stable";
}

TEST(SceneWriter, DefaultsStayWhereTheFileIsSilent) {
  SceneHarness h;
  RegisterSampleComponents();
  ASSERT_EQ(BuildSceneText(h.world(), R"({"objects": [{"name": "S", "components": [
      {"type": "SampleMover", "fields": {"direction": [0, 0, 1]}}]}]})"), "");
  auto* mover = h.world().FindFirst<SampleMover>();
  EXPECT_EQ(mover->speed, 1.0f);
  EXPECT_EQ(mover->direction, (Vector3{0, 0, 1}));
  EXPECT_TRUE(mover->counter.IsEmpty());
}

TEST(SceneWriter, ReferenceOutsideTheWrittenObjectsIsAnError) {
  SceneHarness h;
  RegisterSampleComponents();
  ASSERT_EQ(BuildSceneText(h.world(), R"({"objects": [{"name": "A"}, {"name": "B", "components": [
      {"type": "KitchenSink", "fields": {"target": {"path": "A"}}}]}]})"), "");
  // A and B are both roots, so the scene loads, but writing B alone leaves its target outside the
  // output.
  auto out = SceneWriter::WriteObject(*h.world().FindByPath("B"));
  ASSERT_FALSE(out.Ok());
  EXPECT_NE(out.Error().find("object 'B': KitchenSink.target: refers to 'A'"), std::string::npos) << out.Error();
}

}  // namespace
}  // namespace platform::testing
