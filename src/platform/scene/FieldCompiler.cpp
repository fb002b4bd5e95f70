#include "platform/scene/FieldCompiler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonText.h"

namespace platform {

using nlohmann::json;

// Keeps a pointer to the JSON object, which must outlive the walk and Finish.
FieldCompiler::FieldCompiler(const json& fields, std::string where, const ReferenceScope* scope)
    : object_(&fields), where_(std::move(where)), scope_(scope) {}

// Leaves object_ null, which is how Begin and Store tell a single list element from an object of
// fields.
FieldCompiler::FieldCompiler(const json* element, std::string where, std::string label, const ReferenceScope* scope)
    : element_(element), where_(std::move(where)), elementLabel_(std::move(label)), scope_(scope) {}

// A list element is visited with an empty name and shows as "points[3]"; a field x inside a record
// at entries[0] shows as "entries[0].x".
std::string FieldCompiler::Label(std::string_view name) const {
  if (!elementLabel_.empty() && name.empty()) return elementLabel_;
  return prefix_ + std::string(name);
}

const json* FieldCompiler::Begin(std::string_view name) {
  // Counted before any early return, so a field missing from the file still uses up a number.
  // FieldApplier counts the same way and relies on the gap.
  current_ = ordinal_++;
  currentName_ = std::string(name);
  if (element_) {
    const json* e = element_;
    element_ = nullptr;
    return error_.empty() ? e : nullptr;
  }
  if (!object_) return nullptr;
  // Noted even when the file lacks the field, since Finish needs the full list to tell unknown
  // keys and to print the known ones.
  described_.emplace_back(name);
  if (!error_.empty()) return nullptr;
  auto it = object_->find(std::string(name));
  return it == object_->end() ? nullptr : &*it;
}

void FieldCompiler::Store(FieldValue value) {
  if (!object_) {
    elementValue_ = std::move(value);
    return;
  }
  // Entries are appended in visit order, so their ordinals rise; FieldApplier's single forward
  // cursor depends on that.
  record_.entries.push_back(FieldEntry{current_, currentName_, std::move(value)});
}

void FieldCompiler::Fail(std::string_view name, const std::string& problem) {
  // The first problem wins; later ones are dropped.
  if (!error_.empty()) return;
  error_ = where_ + "." + Label(name) + ": " + problem;
}

Result<FieldRecord> FieldCompiler::Finish() {
  // Skipped after an error, as the walk may then have been cut short. Only the first unknown key
  // is reported: "sped" beside the fields speed and mass gives "sped: unknown field (fields:
  // speed, mass)".
  if (error_.empty() && object_) {
    for (auto it = object_->begin(); it != object_->end(); ++it) {
      if (std::find(described_.begin(), described_.end(), it.key()) != described_.end()) continue;
      std::string known;
      for (const auto& d : described_) known += (known.empty() ? "" : ", ") + d;
      error_ = where_ + "." + prefix_ + it.key() + ": unknown field" +
               (known.empty() ? " (this type has no fields)" : " (fields: " + known + ")");
      break;
    }
  }
  if (!error_.empty()) return Failure{error_};
  return std::move(record_);
}

// Returns false once a problem has been recorded. True with a node of -1 means an explicit null,
// so callers must look at both.
bool FieldCompiler::ObjectNode(std::string_view name, const json& j, bool componentKeys, int* node) {
  *node = -1;
  if (j.is_null()) return true;
  const char* shape = componentKeys ? "expected a reference {\"path\": ...} or {\"id\": ...} (with optional "
                                      "\"component\" and \"index\") or null, got "
                                    : "expected a reference {\"path\": ...} or {\"id\": ...} or null, got ";
  if (!j.is_object()) return Fail(name, shape + JsonText::Brief(j)), false;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    bool known = k == "path" || k == "id" || (componentKeys && (k == "component" || k == "index"));
    if (!known) return Fail(name, "unknown key '" + k + "' in reference"), false;
  }
  bool hasPath = j.contains("path"), hasId = j.contains("id");
  // Equal flags cover both bad cases: neither key given, or both.
  if (hasPath == hasId) return Fail(name, "a reference needs exactly one of \"path\" and \"id\""), false;
  const json& key = hasPath ? j["path"] : j["id"];
  if (!key.is_string()) return Fail(name, std::string(hasPath ? "path" : "id") + " must be a string"), false;
  // Tested after the null case, so a null reference is accepted even where there is no scope.
  if (!scope_) return Fail(name, "references to scene objects are not allowed here"), false;
  const std::string& s = key.get_ref<const std::string&>();
  *node = hasPath ? scope_->FindPath(s) : scope_->FindId(s);
  if (*node < 0)
    return Fail(name, hasPath ? "dangling reference: no object at path '" + s + "'"
                              : "dangling reference: no object with id '" + s + "'"),
           false;
  return true;
}

void FieldCompiler::Compile(std::string_view name, const json& j, Ref<SceneObject>&) {
  int node;
  if (!ObjectNode(name, j, false, &node)) return;
  Store({ObjectLink{node}});
}

void FieldCompiler::Compile(std::string_view name, const json& j, EnumSlot& slot) {
  std::string options;
  for (const auto& n : slot.names) options += (options.empty() ? "" : ", ") + std::string(n.name);
  if (!j.is_string()) return Fail(name, "expected one of " + options + ", got " + JsonText::Brief(j));
  for (const auto& n : slot.names)
    if (j == n.name) return Store({n.value});
  Fail(name, "unknown value " + JsonText::Brief(j) + " (expected one of " + options + ")");
}

void FieldCompiler::Compile(std::string_view name, const json& j, ComponentSlot& slot) {
  int node;
  if (!ObjectNode(name, j, true, &node)) return;
  if (node < 0) return Store({ComponentLink{}});
  std::string wanted = j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
  if (j.contains("component") && !j["component"].is_string()) return Fail(name, "component must be a type name");
  int index = 0;
  if (j.contains("index")) {
    const json& ix = j["index"];
    // The upper bound makes the later conversion to int lossless; an unsigned number too big for
    // int64_t turns negative and is refused as well.
    if (!ix.is_number_integer() || ix.get<int64_t>() < 0 || ix.get<int64_t>() > 1000)
      return Fail(name, "index must be a small whole number");
    index = ix.get<int>();
  }
  std::string fieldType = ComponentRegistry::NameOf(*slot.type);
  if (fieldType.empty()) fieldType = "the field's type";
  // The prototypes stand for the target's components, which lets a reference be checked for fit
  // before the real objects are built.
  auto protos = scope_->Prototypes(node);
  int seen = 0;
  // Without a "component" name, set() serves as the type test; with one, the names are compared.
  // For Mover, Light, Mover and a wanted Mover at index 1, the first is skipped by the count,
  // Light by its name, and position 2 is stored: the place among all components, not among the
  // matches.
  for (size_t k = 0; k < protos.size(); ++k) {
    if (!wanted.empty() && scope_->TypeName(node, k) != wanted) continue;
    if (wanted.empty() && !slot.set(protos[k])) continue;
    if (seen++ < index) continue;
    // A named component is tried for fit only once chosen, so a wrong type gets this message
    // rather than "no component of type".
    if (!wanted.empty() && !slot.set(protos[k]))
      return Fail(name, "component " + wanted + " does not fit a reference to " + fieldType);
    slot.set(nullptr);  // leave the stand-in as it was
    return Store({ComponentLink{node, static_cast<int>(k)}});
  }
  std::string key = j.contains("path") ? "path '" + j["path"].get<std::string>() + "'"
                                        : "id '" + j["id"].get<std::string>() + "'";
  std::string what = wanted.empty() ? fieldType : wanted;
  Fail(name, "dangling reference: the object at " + key + " has " +
                 (index > 0 ? "fewer than " + std::to_string(index + 1) + " components of type " + what
                            : "no component of type " + what));
}

void FieldCompiler::Compile(std::string_view name, const json& j, AssetSlot& slot) {
  // An explicit null is stored, so it overrides a default, whereas a missing key leaves the
  // default in place.
  if (j.is_null()) return Store({AssetLink{}});
  // The kind is also the one key allowed in the object form, so an asset written under another
  // kind's key is refused.
  std::string kind = AssetRegistry::KindName(*slot.type);
  std::string assetName;
  if (j.is_string()) {
    assetName = j.get<std::string>();
  } else if (j.is_object() && j.size() == 1 && j.begin().key() == kind && j.begin()->is_string()) {
    assetName = j.begin()->get<std::string>();
  } else {
    return Fail(name, "expected a " + kind + " name, {\"" + kind + "\": \"name\"} or null, got " + JsonText::Brief(j));
  }
  // Resolved while compiling, so a bad asset name fails here with its field named, and applying
  // the record needs no lookup.
  auto value = AssetRegistry::Resolve(*slot.type, assetName);
  if (!value) return Fail(name, kind + " '" + assetName + "': " + value.Error());
  if (!value.Value()) return Fail(name, kind + " '" + assetName + "': not found");
  Store({AssetLink{assetName, std::move(value).Value()}});
}

void FieldCompiler::Compile(std::string_view name, const json& j, ListSlot& slot) {
  if (!j.is_array()) return Fail(name, "expected a list [...], got " + JsonText::Brief(j));
  std::string label = Label(name);
  slot.resize(j.size());
  FieldList list;
  list.items.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    FieldCompiler element(&j[i], where_, label + "[" + std::to_string(i) + "]", scope_);
    slot.visitElement(element, i);
    if (!element.error_.empty()) {
      // Taken over as it is, because the element's message already carries the place and its
      // label.
      error_ = element.error_;
      return;
    }
    // Reached when the visit stored nothing and reported no error.
    if (!element.elementValue_) return Fail(name, "list element was not read");
    list.items.push_back(std::move(*element.elementValue_));
  }
  slot.resize(0);
  Store({std::move(list)});
}

void FieldCompiler::Compile(std::string_view name, const json& j, RecordSlot& slot) {
  if (!j.is_object()) return Fail(name, "expected an object {...} of fields, got " + JsonText::Brief(j));
  FieldCompiler inner(j, where_, scope_);
  // Nested fields are numbered from zero by their own compiler, as FieldApplier's inner applier
  // does; only the label carries the outer path.
  inner.prefix_ = Label(name) + ".";
  slot.describe(inner);
  // Also catches unknown keys inside the nested object.
  auto record = inner.Finish();
  if (!record) {
    error_ = record.Error();
    return;
  }
  Store({std::move(record.Value())});
}

}  // namespace platform
