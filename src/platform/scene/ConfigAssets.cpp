/*
 * Loads tuning files from the config folder and keeps one shared copy per type and name in the
 * current Runtime. The Load template asks Cached first, then has Read fill a fresh value and calls
 * Store only when that succeeded, so a failed read is tried again next time. Read walks the type's
 * description twice: once to check the JSON and once to write the values.
 */
#include "platform/scene/ConfigAssets.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/AssetName.h"
#include "platform/scene/FieldApplier.h"
#include "platform/scene/FieldCompiler.h"
#include "platform/scene/JsonText.h"

namespace platform {

namespace {
using Key = std::pair<std::type_index, std::string>;
// Every holder of the same name shares one loaded copy while the Runtime lasts.
struct Loaded {
  std::map<Key, std::shared_ptr<void>> cache;
  Loaded() {
    // Clearing drops only the cache's own pointers: present holders keep their copy, while the
    // next Load reads the file again.
    AssetCache::OnClear([this] { cache.clear(); });
  }
};
std::map<Key, std::shared_ptr<void>>& Cache() { return Runtime::Current().Get<Loaded>().cache; }
}  // namespace

// The type is part of the key because the pointer is untyped: Load casts it straight back to T,
// which holds only if the entry was stored for that same T.
std::shared_ptr<void> ConfigAssets::Cached(const std::type_info& type, const std::string& name) {
  auto it = Cache().find(Key(std::type_index(type), name));
  return it == Cache().end() ? nullptr : it->second;
}

void ConfigAssets::Store(const std::type_info& type, const std::string& name, std::shared_ptr<void> value) {
  Cache()[Key(std::type_index(type), name)] = std::move(value);
}

Result<void> ConfigAssets::Read(const std::string& typeName, const std::string& name,
                              const std::function<void(Fields&)>& describe) {
  // The name is checked before it becomes part of a file path.
  if (std::string bad = AssetName::Check(name); !bad.empty()) return Failure{"config name: " + bad};
  std::string label = "config/" + name + ".json";
  auto doc = JsonText::ReadFile(AssetDir::File(label), label);
  if (!doc) return Failure{doc.Error()};
  const auto& j = doc.Value();
  if (!j.is_object()) return Failure{label + ": expected {\"type\": ..., \"fields\": {...}}"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type" && it.key() != "fields" && it.key() != "comment")
      return Failure{label + ": unknown key '" + it.key() + "' (expected type, fields)"};
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) return Failure{label + ": missing \"type\""};
  if (*type != typeName)
    return Failure{label + ": holds a " + type->get<std::string>() + ", not a " + typeName};
  // Static because the compiler keeps a pointer to the object it is given. A file without "fields"
  // thus compiles to an empty record and the value keeps its defaults.
  static const nlohmann::json kEmpty = nlohmann::json::object();
  auto fields = j.find("fields");
  if (fields != j.end() && !fields->is_object()) return Failure{label + ": \"fields\" must be an object"};
  FieldCompiler compiler(fields == j.end() ? kEmpty : *fields, label + ": " + typeName, nullptr);
  describe(compiler);
  auto record = compiler.Finish();
  if (!record) return Failure{record.Error()};
  // No nodes are needed: compiled without a scope, a scene reference can only be null, and that is
  // applied without an index.
  FieldApplier applier(record.Value(), {});
  describe(applier);
  return Result<void>::Success();
}

}  // namespace platform
