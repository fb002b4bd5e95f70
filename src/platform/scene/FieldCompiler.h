#pragma once
// Reads the field values of one describable thing from a JSON object, checking each
// against the kind its Describe() gives, and keeps them as a FieldRecord. Every fault is
// reported once, naming where (file, object, component) and which field.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/FieldValue.h"
#include "platform/core/Result.h"
#include "platform/scene/ReferenceScope.h"

namespace platform {

class FieldCompiler final : public KindVisitor<FieldCompiler> {
 public:
  // `fields` is the file's object of field values; `where` prefixes messages
  // ("scenes/a.json: object 'Vehicle': Mover"). `scope` is null where references to
  // scene objects make no sense (tuning assets).
  FieldCompiler(const nlohmann::json& fields, std::string where, const ReferenceScope* scope);

  // Call after the Describe() walk. Values the walk did not ask for are unknown fields.
  Result<FieldRecord> Finish();

  template <FieldKind K>
  void VisitKind(std::string_view name, K& value) {
    const nlohmann::json* j = Begin(name);
    if (!j) return;
    if constexpr (kPlainFieldKind<K>) {
      Result<K> read = FieldJson<K>::Read(*j);
      if (!read) return Fail(name, read.Error());
      Store({std::move(read).Value()});
    } else {
      Compile(name, *j, value);
    }
  }

 private:
  // A compiler for one list element, which the next field visit consumes.
  FieldCompiler(const nlohmann::json* element, std::string where, std::string label, const ReferenceScope* scope);
  // The value for the field being visited, or null when the file leaves it out.
  const nlohmann::json* Begin(std::string_view name);
  std::string Label(std::string_view name) const;
  void Store(FieldValue value);
  void Fail(std::string_view name, const std::string& problem);
  void Compile(std::string_view name, const nlohmann::json& j, Ref<SceneObject>& v);
  void Compile(std::string_view name, const nlohmann::json& j, EnumSlot& slot);
  void Compile(std::string_view name, const nlohmann::json& j, ComponentSlot& slot);
  void Compile(std::string_view name, const nlohmann::json& j, AssetSlot& slot);
  void Compile(std::string_view name, const nlohmann::json& j, ListSlot& slot);
  void Compile(std::string_view name, const nlohmann::json& j, RecordSlot& slot);
  bool ObjectNode(std::string_view name, const nlohmann::json& j, bool allowComponentKeys, int* node);

  const nlohmann::json* object_ = nullptr;
  const nlohmann::json* element_ = nullptr;
  std::string where_;
  std::string prefix_;        // "entries[0]." for fields of a nested record
  std::string elementLabel_;  // "points[3]" for a list element
  const ReferenceScope* scope_;
  FieldRecord record_;
  std::optional<FieldValue> elementValue_;
  std::vector<std::string> described_;
  std::string error_;
  int ordinal_ = 0;
  int current_ = -1;
  std::string currentName_;
};

}  // namespace platform
