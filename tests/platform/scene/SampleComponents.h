/*
 * Gives the scene tests small components whose effects can be counted, moved or logged. Each
 * Describe method ties JSON keys to members, and RegisterSampleComponents makes the types known by
 * name, so it must run before a scene or template that uses them is loaded. Loading fills the
 * members, and stepping the world then runs the handlers. The journal is shared by the whole
 * process and has to be cleared by the test that reads it.
 */
#pragma once
// Test-only component types named by assets/scenes/sample.json, assets/templates/
// sample_loot.json and the scene-file tests, with a journal of handler calls.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ConfigAssets.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"

namespace platform::testing {

// Handler calls of JournalEntry components, as "object:Handler".
inline std::vector<std::string>& SceneJournal() {
  static std::vector<std::string> j;
  return j;
}

// Has no OnUpdate, so stepping the world does not fill the journal with entries for each frame.
struct JournalEntry : Behaviour {
  void OnCreate() override { Note("Create"); }
  void OnEnable() override { Note("Enable"); }
  void OnStart() override { Note("Start"); }
  void OnDisable() override { Note("Disable"); }
  void OnDestroy() override { Note("Destroy"); }
  // Uses the bare name, not the path: the object Level/Part is logged as "Part:Disable".
  void Note(const char* what) { SceneJournal().push_back(Owner().Name() + ":" + what); }
};

// An object loaded inactive keeps creates at 0 until it is activated, which is how the tests see
// that its handlers were held back.
struct SampleCounter : Behaviour {
  int creates = 0;
  int updates = 0;
  void OnCreate() override { ++creates; }
  void OnUpdate() override { ++updates; }
};

// A plain struct, not a component, so its Describe overrides nothing. Unknown field errors list
// the names in the order given there.
struct SampleTuning {
  // Differs from the 0.5 in the sample asset, so a test that reads 0.5 knows the file was applied.
  float every = 1;
  std::vector<int> prices;
  Color tint;
  void Describe(Fields& f) {
    f.Field("every", every);
    f.Field("prices", prices);
    f.Field("tint", tint);
  }
};

struct SampleMover : Behaviour {
  float speed = 1;
  Vector3 direction;
  Ref<SampleCounter> counter;
  void Describe(Fields& f) override {
    f.Field("speed", speed);
    f.Field("direction", direction);
    f.Field("counter", counter);
  }
  // Scaled by frame time: direction (1, 0, 0) at speed 2 moves 2 units in a second, whatever the
  // step.
  void OnUpdate() override { Owner().Translate(direction * (speed * Time::DeltaTime())); }
};

struct SampleLootPiece : Behaviour {
  int value = 1;
  // In the sample template these two point at its Mesh child, which shows whether a copy refers to
  // its own parts.
  Ref<SceneObject> mesh;
  Ref<SampleCounter> counter;
  void Describe(Fields& f) override {
    f.Field("value", value);
    f.Field("mesh", mesh);
    f.Field("counter", counter);
  }
};

// Spawns a copy of `loot` at its own position every `tuning.every` seconds.
struct SampleSpawner : Behaviour {
  // OnUpdate reads both assets without a check, so a scene with a spawner has to set both.
  AssetRef<Template> loot;
  AssetRef<SampleTuning> tuning;
  Ref<SceneObject> player;
  float timer = 0;
  int spawned = 0;
  void Describe(Fields& f) override {
    f.Field("loot", loot);
    f.Field("tuning", tuning);
    f.Field("player", player);
  }
  void OnUpdate() override {
    timer += Time::DeltaTime();
    // The small slack absorbs float rounding: five steps of 0.1 may add up to just under 0.5 and
    // would otherwise spawn a frame late.
    if (timer + 1e-4f < tuning->every) return;
    // Time beyond the interval is dropped, not carried over. With 0.3 steps and an interval of
    // 0.5, copies appear at 0.6 and 1.2.
    timer = 0;
    // The copy takes the spawner's position but keeps the template's own rotation.
    Spawn(loot, Owner().Position(), loot->Rotation());
    ++spawned;
  }
};

// A field that names another template, for template cycles.
struct SampleLink : Component {
  AssetRef<Template> next;
  void Describe(Fields& f) override { f.Field("next", next); }
};

// One field of every kind that files can set.
enum class Flavour { Plain, Spicy, Sweet };
// The numbers must match the enumerators, and the order is the one shown in the error for an
// unknown name.
inline constexpr EnumName kFlavours[] = {{"Plain", 0}, {"Spicy", 1}, {"Sweet", 2}};

struct TestClip {
  std::string name;
};

// Used both as a single field and as a list element, to cover records nested in a component.
struct SampleEntry {
  AssetRef<Template> prefab;
  int amount = 0;
  void Describe(Fields& f) {
    f.Field("prefab", prefab);
    f.Field("amount", amount);
  }
};

// The names given in Describe are the keys in the test scenes and appear in expected errors, so
// renaming one breaks the table of load errors.
struct KitchenSink : Behaviour {
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string label;
  Vector2 size;
  Vector3 offset;
  Color tint;
  Quaternion turn;
  Flavour flavour = Flavour::Plain;
  Ref<SceneObject> target;
  Ref<SampleCounter> counter;
  AssetRef<Template> prefab;
  AssetRef<SampleTuning> tuning;
  AssetRef<TestClip> clip;
  std::vector<float> weights;
  std::vector<Vector3> points;
  std::vector<std::string> names;
  std::vector<Ref<SceneObject>> slots;
  std::vector<Ref<SampleCounter>> counters;
  std::vector<SampleEntry> entries;
  SampleEntry single;
  void Describe(Fields& f) override {
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("ratio", ratio);
    f.Field("label", label);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("tint", tint);
    f.Field("turn", turn);
    f.Field("flavour", flavour, kFlavours);
    f.Field("target", target);
    f.Field("counter", counter);
    f.Field("prefab", prefab);
    f.Field("tuning", tuning);
    f.Field("clip", clip);
    f.Field("weights", weights);
    f.Field("points", points);
    f.Field("names", names);
    f.Field("slots", slots);
    f.Field("counters", counters);
    f.Field("entries", entries);
    f.Field("single", single);
  }
};

// Many tests in one process call this, so registering the same names again has to be accepted.
inline void RegisterSampleComponents() {
  ComponentRegistry::Register<KitchenSink>("KitchenSink");
  // Any name but "missing" succeeds, which gives the tests one failing asset without touching the
  // disk.
  AssetRegistry::SetResolver<TestClip>("clip", [](const std::string& name) -> Result<std::shared_ptr<TestClip>> {
    if (name == "missing") return Failure{"no such clip"};
    return std::make_shared<TestClip>(TestClip{name});
  });
  ComponentRegistry::Register<JournalEntry>("JournalEntry");
  ComponentRegistry::Register<SampleCounter>("SampleCounter");
  ComponentRegistry::Register<SampleMover>("SampleMover");
  ComponentRegistry::Register<SampleLootPiece>("SampleLootPiece");
  ComponentRegistry::Register<SampleSpawner>("SampleSpawner");
  ComponentRegistry::Register<SampleLink>("SampleLink");
  ConfigAssets::Register<SampleTuning>("SampleTuning");
}

}  // namespace platform::testing
