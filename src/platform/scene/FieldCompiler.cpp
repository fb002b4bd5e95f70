#include "platform/scene/FieldCompiler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonText.h"

namespace platform {

using nlohmann::json;

FieldCompiler::FieldCompiler(const json& fields, std::string where, const ReferenceScope* scope)
    : object_(&fields), where_(std::move(where)), scope_(scope) {}

FieldCompiler::FieldCompiler(const json* element, std::string where, std::string label, const ReferenceScope* scope)
    : element_(element), where_(std::move(where)), elementLabel_(std::move(label)), scope_(scope) {}

std::string FieldCompiler::Label(std::string_view name) const {
  if (!elementLabel_.empty() && name.empty()) return elementLabel_;
  return prefix_ + std::string(name);
}

const json* FieldCompiler::Begin(std::string_view name) {
  current_ = ordinal_++;
  currentName_ = std::string(name);
  if (element_) {
    const json* e = element_;
    element_ = nullptr;
    return error_.empty() ? e : nullptr;
  }
  if (!object_) return nullptr;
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
  record_.entries.push_back(FieldEntry{current_, currentName_, std::move(value)});
}

void FieldCompiler::Fail(std::string_view name, const std::string& problem) {
  if (!error_.empty()) return;
  error_ = where_ + "." + Label(name) + ": " + problem;
}

Result<FieldRecord> FieldCompiler::Finish() {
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

namespace {

bool ReadNumbers(const json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!JsonText::FitsFloat(j[i])) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const json& j, Color& c) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    c = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  float ch[4] = {0, 0, 0, 1};
  if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !ReadNumbers(j, ch, j.size())) return false;
  c = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

}  // namespace

void FieldCompiler::Field(std::string_view name, bool&) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_boolean()) return Fail(name, "expected true or false, got " + JsonText::Brief(*j));
  Store({j->get<bool>()});
}

void FieldCompiler::Field(std::string_view name, int&) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_number_integer()) return Fail(name, "expected a whole number, got " + JsonText::Brief(*j));
  if (j->is_number_unsigned() ? j->get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                              : (j->get<int64_t>() < INT_MIN || j->get<int64_t>() > INT_MAX))
    return Fail(name, "number " + j->dump() + " is out of the 32-bit range");
  Store({static_cast<int>(j->get<int64_t>())});
}

void FieldCompiler::Field(std::string_view name, float&) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_number()) return Fail(name, "expected a number, got " + JsonText::Brief(*j));
  if (!JsonText::FitsFloat(*j)) return Fail(name, "number " + j->dump() + " does not fit a float");
  Store({j->get<float>()});
}

void FieldCompiler::Field(std::string_view name, std::string&) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_string()) return Fail(name, "expected a string, got " + JsonText::Brief(*j));
  Store({j->get<std::string>()});
}

void FieldCompiler::Field(std::string_view name, Vector2&) {
  const json* j = Begin(name);
  if (!j) return;
  float f[2];
  if (!ReadNumbers(*j, f, 2)) return Fail(name, "expected a 2D vector [x, y], got " + JsonText::Brief(*j));
  Store({Vector2{f[0], f[1]}});
}

void FieldCompiler::Field(std::string_view name, Vector3&) {
  const json* j = Begin(name);
  if (!j) return;
  float f[3];
  if (!ReadNumbers(*j, f, 3)) return Fail(name, "expected a vector [x, y, z], got " + JsonText::Brief(*j));
  Store({Vector3{f[0], f[1], f[2]}});
}

void FieldCompiler::Field(std::string_view name, Color&) {
  const json* j = Begin(name);
  if (!j) return;
  Color c;
  if (!ReadColor(*j, c))
    return Fail(name, "expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\", got " + JsonText::Brief(*j));
  Store({c});
}

void FieldCompiler::Field(std::string_view name, Quaternion&) {
  const json* j = Begin(name);
  if (!j) return;
  float f[3];
  if (!ReadNumbers(*j, f, 3))
    return Fail(name, "expected Euler angles in degrees [x, y, z], got " + JsonText::Brief(*j));
  Store({Quaternion::Euler(f[0], f[1], f[2])});
}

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
  if (hasPath == hasId) return Fail(name, "a reference needs exactly one of \"path\" and \"id\""), false;
  const json& key = hasPath ? j["path"] : j["id"];
  if (!key.is_string()) return Fail(name, std::string(hasPath ? "path" : "id") + " must be a string"), false;
  if (!scope_) return Fail(name, "references to scene objects are not allowed here"), false;
  const std::string& s = key.get_ref<const std::string&>();
  *node = hasPath ? scope_->FindPath(s) : scope_->FindId(s);
  if (*node < 0)
    return Fail(name, hasPath ? "dangling reference: no object at path '" + s + "'"
                              : "dangling reference: no object with id '" + s + "'"),
           false;
  return true;
}

void FieldCompiler::Field(std::string_view name, Ref<SceneObject>&) {
  const json* j = Begin(name);
  if (!j) return;
  int node;
  if (!ObjectNode(name, *j, false, &node)) return;
  Store({ObjectLink{node}});
}

void FieldCompiler::EnumField(std::string_view name, int&, std::span<const EnumName> names) {
  const json* j = Begin(name);
  if (!j) return;
  std::string options;
  for (const auto& n : names) options += (options.empty() ? "" : ", ") + std::string(n.name);
  if (!j->is_string()) return Fail(name, "expected one of " + options + ", got " + JsonText::Brief(*j));
  for (const auto& n : names)
    if (*j == n.name) return Store({n.value});
  Fail(name, "unknown value " + JsonText::Brief(*j) + " (expected one of " + options + ")");
}

void FieldCompiler::ComponentField(std::string_view name, const ComponentSlot& slot) {
  const json* j = Begin(name);
  if (!j) return;
  int node;
  if (!ObjectNode(name, *j, true, &node)) return;
  if (node < 0) return Store({ComponentLink{}});
  std::string wanted = j->contains("component") && (*j)["component"].is_string() ? (*j)["component"].get<std::string>() : "";
  if (j->contains("component") && !(*j)["component"].is_string()) return Fail(name, "component must be a type name");
  int index = 0;
  if (j->contains("index")) {
    const json& ix = (*j)["index"];
    if (!ix.is_number_integer() || ix.get<int64_t>() < 0 || ix.get<int64_t>() > 1000)
      return Fail(name, "index must be a small whole number");
    index = ix.get<int>();
  }
  std::string fieldType = ComponentRegistry::NameOf(*slot.type);
  if (fieldType.empty()) fieldType = "the field's type";
  auto protos = scope_->Prototypes(node);
  int seen = 0;
  for (size_t k = 0; k < protos.size(); ++k) {
    if (!wanted.empty() && scope_->TypeName(node, k) != wanted) continue;
    if (wanted.empty() && !slot.set(protos[k])) continue;
    if (seen++ < index) continue;
    if (!wanted.empty() && !slot.set(protos[k]))
      return Fail(name, "component " + wanted + " does not fit a reference to " + fieldType);
    slot.set(nullptr);  // leave the stand-in as it was
    return Store({ComponentLink{node, static_cast<int>(k)}});
  }
  std::string key = j->contains("path") ? "path '" + (*j)["path"].get<std::string>() + "'"
                                        : "id '" + (*j)["id"].get<std::string>() + "'";
  std::string what = wanted.empty() ? fieldType : wanted;
  Fail(name, "dangling reference: the object at " + key + " has " +
                 (index > 0 ? "fewer than " + std::to_string(index + 1) + " components of type " + what
                            : "no component of type " + what));
}

void FieldCompiler::AssetField(std::string_view name, const AssetSlot& slot) {
  const json* j = Begin(name);
  if (!j) return;
  if (j->is_null()) return Store({AssetLink{}});
  std::string kind = AssetRegistry::KindName(*slot.type);
  std::string assetName;
  if (j->is_string()) {
    assetName = j->get<std::string>();
  } else if (j->is_object() && j->size() == 1 && j->begin().key() == kind && j->begin()->is_string()) {
    assetName = j->begin()->get<std::string>();
  } else {
    return Fail(name, "expected a " + kind + " name, {\"" + kind + "\": \"name\"} or null, got " + JsonText::Brief(*j));
  }
  auto value = AssetRegistry::Resolve(*slot.type, assetName);
  if (!value) return Fail(name, kind + " '" + assetName + "': " + value.Error());
  if (!value.Value()) return Fail(name, kind + " '" + assetName + "': not found");
  Store({AssetLink{assetName, std::move(value).Value()}});
}

void FieldCompiler::ListField(std::string_view name, const ListSlot& slot) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_array()) return Fail(name, "expected a list [...], got " + JsonText::Brief(*j));
  std::string label = Label(name);
  slot.resize(j->size());
  FieldList list;
  list.items.reserve(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    FieldCompiler element(&(*j)[i], where_, label + "[" + std::to_string(i) + "]", scope_);
    slot.visitElement(element, i);
    if (!element.error_.empty()) {
      error_ = element.error_;
      return;
    }
    if (!element.elementValue_) return Fail(name, "list element was not read");
    list.items.push_back(std::move(*element.elementValue_));
  }
  slot.resize(0);
  Store({std::move(list)});
}

void FieldCompiler::RecordField(std::string_view name, const RecordSlot& slot) {
  const json* j = Begin(name);
  if (!j) return;
  if (!j->is_object()) return Fail(name, "expected an object {...} of fields, got " + JsonText::Brief(*j));
  FieldCompiler inner(*j, where_, scope_);
  inner.prefix_ = Label(name) + ".";
  slot.describe(inner);
  auto record = inner.Finish();
  if (!record) {
    error_ = record.Error();
    return;
  }
  Store({std::move(record.Value())});
}

}  // namespace platform
