/*
 * Follows JSON text through compilation to a plan and on to live objects. Load errors are checked
 * on SceneFile::Parse alone, references on scenes built into a harness world, and template cycles
 * on template files written to a temporary asset root. The sample components must be registered
 * before a text is parsed, because the texts name their types and fields. The expected messages
 * fix how an error locates its cause: file, object path, component and field, then the fault.
 */
#include "platform/scene/PlanCompiler.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneFile.h"
#include "platform/scene/Template.h"
#include "SampleComponents.h"
#include "SceneText.h"
#include "TempAssets.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// A scene whose object "S" carries a KitchenSink with the given fields, next to "T"
// (with a SampleCounter) and "U" (id "u").
std::string SinkScene(const std::string& fields) {
  // The fields text is pasted in as it stands, so it must be a whole JSON object with its braces.
  return R"({"objects": [
    {"name": "S", "components": [{"type": "KitchenSink", "fields": )" + fields + R"(}]},
    {"name": "T", "components": [{"type": "SampleCounter"}]},
    {"name": "U", "id": "u"}]})";
}

// One broken scene text and a part of the error it must produce.
struct ErrorCase {
  // Printed when a check fails, to tell the rows apart.
  const char* what;
  std::string text;
  const char* message;  // expected within the error
};

TEST(PlanCompiler, EachLoadErrorNamesTheFileTheObjectAndTheField) {
  SceneHarness h;
  // Without this even the sound parts of the texts would fail, with an unknown component type in
  // place of the error under test.
  RegisterSampleComponents();
  // Each row plants one fault. Objects are named by path ('A/B'), a child without a name by its
  // index ('A/#0'), and list elements by index too: a misspelt key in the second entry gives
  // KitchenSink.entries[1].amout. The value 1e39 is above the largest float, about 3.4e38, but
  // fits a double, so the JSON itself parses and the refusal must come from the conversion to a
  // field. In the same way 5000000000 is a valid JSON number but larger than a 32-bit int.
  const std::vector<ErrorCase> cases = {
      {"unknown component type",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "test.json: object 'A/B': components[0]: unknown component type 'Nope'"},
      {"unknown field", SinkScene(R"({"ratioo": 1})"), "test.json: object 'S': KitchenSink.ratioo: unknown field"},
      {"whole number expected", SinkScene(R"({"count": 1.5})"),
       "test.json: object 'S': KitchenSink.count: expected a whole number, got a number 1.5"},
      {"int out of range", SinkScene(R"({"count": 5000000000})"), "KitchenSink.count: number 5000000000 is out"},
      {"string expected", SinkScene(R"({"label": 3})"), "KitchenSink.label: expected a string, got a number 3"},
      {"bool expected", SinkScene(R"({"flag": "yes"})"), "KitchenSink.flag: expected true or false"},
      {"vector expected", SinkScene(R"({"offset": [1, 2]})"), "KitchenSink.offset: expected a vector [x, y, z]"},
      // A number a float cannot hold is named with its component, not taken for a wrong shape.
      {"vector beyond floats", SinkScene(R"({"offset": [1e39, 0, 0]})"),
       "KitchenSink.offset: component x 1e+39 is out of range for a 32-bit float"},
      {"2D vector beyond floats", SinkScene(R"({"size": [0, -1e39]})"),
       "KitchenSink.size: component y -1e+39 is out of range for a 32-bit float"},
      {"colour beyond floats", SinkScene(R"({"tint": [0, 0, 1e39]})"),
       "KitchenSink.tint: component b 1e+39 is out of range for a 32-bit float"},
      {"colour alpha beyond floats", SinkScene(R"({"tint": [0, 0, 0, 1e39]})"), "KitchenSink.tint: component a 1e+39"},
      {"euler beyond floats", SinkScene(R"({"turn": [0, 0, 1e308]})"), "KitchenSink.turn: component z 1e+308"},
      {"list element beyond floats", SinkScene(R"({"points": [[0, 0, 0], [0, 1e39, 0]]})"),
       "KitchenSink.points[1]: component y 1e+39 is out of range"},
      {"float beyond floats", SinkScene(R"({"ratio": -1e39})"),
       "KitchenSink.ratio: number -1e+39 is out of range for a 32-bit float"},
      {"position beyond floats", R"({"objects": [{"name": "A", "position": [0, 1e308, 0]}]})",
       "test.json: object 'A': position: component y 1e+308 is out of range for a 32-bit float"},
      {"rotation beyond floats", R"({"objects": [{"name": "A", "rotation": [1e39, 0, 0]}]})",
       "object 'A': rotation: component x 1e+39 is out of range"},
      {"scale beyond floats", R"({"objects": [{"name": "A", "scale": [1, 1, -1e39]}]})",
       "object 'A': scale: component z -1e+39 is out of range"},
      {"vector of the wrong shape", R"({"objects": [{"name": "A", "position": [0, 1e39]}]})",
       "object 'A': position: expected a vector [x, y, z], got a list of 2"},
      {"colour expected", SinkScene(R"({"tint": "#12"})"), "KitchenSink.tint: expected a colour"},
      {"euler expected", SinkScene(R"({"turn": {"y": 3}})"), "KitchenSink.turn: expected Euler angles"},
      {"enum by name", SinkScene(R"({"flavour": "Sour"})"),
       "KitchenSink.flavour: unknown value a string \"Sour\" (expected one of Plain, Spicy, Sweet)"},
      {"dangling path", SinkScene(R"({"target": {"path": "S/Nope"}})"),
       "test.json: object 'S': KitchenSink.target: dangling reference: no object at path 'S/Nope'"},
      {"dangling id", SinkScene(R"({"target": {"id": "ghost"}})"),
       "KitchenSink.target: dangling reference: no object with id 'ghost'"},
      {"reference shape", SinkScene(R"({"target": "T"})"), "KitchenSink.target: expected a reference"},
      {"missing component", SinkScene(R"({"counter": {"path": "U"}})"),
       "KitchenSink.counter: dangling reference: the object at path 'U' has no component of type SampleCounter"},
      {"wrong component type", SinkScene(R"({"counter": {"path": "S", "component": "KitchenSink"}})"),
       "KitchenSink.counter: component KitchenSink does not fit a reference to SampleCounter"},
      {"list element", SinkScene(R"({"weights": [1, "x"]})"),
       "test.json: object 'S': KitchenSink.weights[1]: expected a number"},
      {"record field", SinkScene(R"({"entries": [{"amount": 1}, {"amout": 2}]})"),
       "KitchenSink.entries[1].amout: unknown field (fields: prefab, amount)"},
      {"record value", SinkScene(R"({"single": {"amount": false}})"), "KitchenSink.single.amount: expected a whole"},
      {"unknown template", SinkScene(R"({"prefab": {"template": "nope"}})"),
       "KitchenSink.prefab: template 'nope': templates/nope.json: cannot open"},
      {"asset of the wrong kind", SinkScene(R"({"prefab": {"clip": "x"}})"),
       "KitchenSink.prefab: expected a template name"},
      {"resolver refuses", SinkScene(R"({"clip": "missing"})"), "KitchenSink.clip: clip 'missing': no such clip"},
      {"unsafe template name", SinkScene(R"({"prefab": "../secret"})"), "'../secret' is not a plain relative name"},
      {"duplicate id", R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
       "test.json: object 'B': id: duplicate id 'x' (also on 'A')"},
      {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
       "test.json: object 'A': unknown key 'positon'"},
      {"layer name", R"({"objects": [{"name": "A", "layer": "Water"}]})", "object 'A': layer: no layer is named \"Water\""},
      {"layer number", R"({"objects": [{"name": "A", "layer": 40}]})", "object 'A': layer: layer 40 is outside 0..31"},
      {"missing name", R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
       "test.json: object 'A/#0': missing \"name\""},
      {"components on a template copy", R"({"objects": [{"template": "sample_loot", "components": []}]})",
       "object 'SampleLoot': unknown key 'components' on a template copy"},
      {"not JSON", R"({"objects": [)", "test.json: not valid JSON"},
      {"not a scene", R"({"object": []})", "test.json: unknown key 'object'"},
  };
  for (const auto& c : cases) {
    // Parse is given no world, so dangling references, missing components and duplicate ids must
    // be found from the text, before an object exists.
    auto plan = SceneFile::Parse(c.text, "test.json");
    // Stops here on success, since the next line reads the error.
    ASSERT_FALSE(plan.Ok()) << c.what;
    // Looks for a substring, which lets a row leave out the file and object prefix that other rows
    // already check.
    EXPECT_NE(plan.Error().find(c.message), std::string::npos) << c.what << "\n  got: " << plan.Error();
  }
}

// S stands first in the text and refers to objects below it, so references could not be resolved
// while objects are still being created in file order.
TEST(PlanCompiler, ReferencesResolveByPathOrIdAfterAllObjectsExistAndPickComponentsByTypeAndIndex) {
  SceneHarness h;
  RegisterSampleComponents();
  // The single field "counter" names no component type, so the type comes from the field itself;
  // the index then picks the second of Later's two counters. The list names the type outright, and
  // its first entry has no index, which means the first match.
  std::string text = R"({"objects": [
    {"name": "S", "components": [{"type": "KitchenSink", "fields": {
      "target": {"path": "Later/Deep"},
      "counter": {"id": "later", "index": 1},
      "counters": [{"path": "Later", "component": "SampleCounter"}, {"id": "later", "component": "SampleCounter", "index": 1}]}}]},
    {"name": "Later", "id": "later", "components": [{"type": "SampleCounter"}, {"type": "SampleCounter"}],
     "children": [{"name": "Deep"}]}]})";
  // An empty string means the scene was built; on failure the check prints the error text.
  ASSERT_EQ(BuildSceneText(h.world(), text), "");
  auto* sink = h.world().FindFirst<KitchenSink>();
  SceneObject* later = h.world().FindByPath("Later");
  // Keeps the order of the components in the text, so counters[1] is the one that index 1 must
  // reach.
  auto counters = later->GetAll<SampleCounter>();
  EXPECT_EQ(sink->target.Get(), h.world().FindByPath("Later/Deep"));
  EXPECT_EQ(sink->counter.Get(), counters[1]);
  ASSERT_EQ(sink->counters.size(), 2u);
  EXPECT_EQ(sink->counters[0].Get(), counters[0]);
  EXPECT_EQ(sink->counters[1].Get(), counters[1]);
}

TEST(PlanCompiler, TemplateCopyInASceneKeepsItsInternalReferencesAndCanBeReferredTo) {
  SceneHarness h;
  RegisterSampleComponents();
  // The copy gets a name, position and id of its own. The path Field/Loot2/Mesh goes through the
  // new name to a child that exists in the template file alone, so S can refer into a copy's
  // inside.
  std::string text = R"({"objects": [
    {"name": "Field", "children": [{"template": "sample_loot", "name": "Loot2", "position": [1, 2, 3], "id": "loot"}]},
    {"name": "S", "components": [{"type": "KitchenSink", "fields": {
      "target": {"id": "loot"}, "counter": {"path": "Field/Loot2/Mesh"}}}]}]})";
  ASSERT_EQ(BuildSceneText(h.world(), text), "");
  SceneObject* copy = h.world().FindByPath("Field/Loot2");
  ASSERT_NE(copy, nullptr);
  // The position is set on the copy and wins over the template's; the scale on the next line is
  // not set there.
  EXPECT_EQ(copy->LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copy->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f})) << "what the copy does not set comes from the template";
  auto* piece = copy->Get<SampleLootPiece>();
  // The template's reference to its own Mesh must land on this copy's child. Comparing with
  // copy->Find shows that it was bound to the new objects.
  EXPECT_EQ(piece->mesh.Get(), copy->Find("Mesh"));
  EXPECT_EQ(piece->counter.Get(), copy->Find("Mesh")->Get<SampleCounter>());
  auto* sink = h.world().FindFirst<KitchenSink>();
  EXPECT_EQ(sink->target.Get(), copy);
  // The scene's reference from outside and the template's from inside must meet at the same
  // component.
  EXPECT_EQ(sink->counter.Get(), piece->counter.Get());
}

TEST(PlanCompiler, TemplateCyclesAreErrorsWhetherThroughFieldsOrNestedCopies) {
  SceneHarness h;
  RegisterSampleComponents();
  // Declared after the harness so that it is destroyed first, as the asset root it sets belongs to
  // the harness's runtime.
  TempAssets assets;
  // a reaches b through a component field, and b reaches a through a nested child, so the cycle is
  // found only if both kinds of use are tracked in one chain.
  assets.Write("templates/a.json",
               R"({"name": "A", "components": [{"type": "SampleLink", "fields": {"next": {"template": "b"}}}]})");
  assets.Write("templates/b.json", R"({"name": "B", "children": [{"template": "a"}]})");
  // The shortest cycle, with the template given as a plain string instead of an object with a
  // "template" key.
  assets.Write("templates/self.json",
               R"({"name": "Self", "components": [{"type": "SampleLink", "fields": {"next": "self"}}]})");
  // Uses leaf three times, once in a field and twice as a child. A check that refused a name
  // merely seen before, not one still being loaded, would reject it.
  assets.Write("templates/fine.json",
               R"({"name": "Fine", "components": [{"type": "SampleLink", "fields": {"next": "leaf"}}],
                   "children": [{"template": "leaf"}, {"template": "leaf", "name": "Leaf2"}]})");
  assets.Write("templates/leaf.json", R"({"name": "Leaf"})");

  auto a = Template::Load("a");
  ASSERT_FALSE(a.Ok());
  // The error starts at the template that was asked for and names the field that led on to b; the
  // cycle itself is reported further along the same message.
  EXPECT_NE(a.Error().find("templates/a.json: object 'A': SampleLink.next: template 'b': "), std::string::npos)
      << a.Error();
  // The chain lists the templates in loading order and ends with the one that came round again.
  EXPECT_NE(a.Error().find("template cycle: a -> b -> a"), std::string::npos) << a.Error();
  auto self = Template::Load("self");
  ASSERT_FALSE(self.Ok());
  EXPECT_NE(self.Error().find("template cycle: self -> self"), std::string::npos) << self.Error();
  // The same template used twice without a cycle is fine.
  auto fine = Template::Load("fine");
  ASSERT_TRUE(fine.Ok()) << fine.Error();
  // The three nodes are Fine and its two leaf children. The leaf named in the field adds none,
  // since a field refers to a template and does not copy it into this plan.
  EXPECT_EQ(fine.Value()->Plan().nodes.size(), 3u);
}

}  // namespace
}  // namespace platform::testing
