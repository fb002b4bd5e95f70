#pragma once
// Writes the described fields of one thing as a JSON object of field values, in the
// format FieldCompiler reads. Internal to SceneWriter.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Fields.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/FieldValue.h"

namespace platform {

class FieldWriter final : public KindVisitor<FieldWriter> {
 public:
  // Names an object for a reference ({"id": ...}), or returns an empty string when the
  // object is outside what is being written.
  using ObjectName = std::function<std::string(const SceneObject&)>;

  FieldWriter(nlohmann::json& out, ObjectName name) : out_(&out), name_(std::move(name)) {}
  // The first problem met, with the field's name; empty when all went well.
  const std::string& Error() const { return error_; }

  template <FieldKind K>
  void VisitKind(std::string_view name, K& value) {
    if constexpr (kPlainFieldKind<K>)
      Put(name, FieldJson<K>::Write(value));
    else
      Write(name, value);
  }

  // The shortest decimal that reads back as the same float.
  static nlohmann::json Number(float f) { return field_json::Number(f); }
  // Euler angles in degrees, rounded to 1e-4 so that writing what was read gives the
  // same text again (the round trip through a rotation is not exact in floats).
  static nlohmann::json Angles(Vector3 euler) { return field_json::Angles(euler); }

 private:
  FieldWriter(nlohmann::json* element, ObjectName name, bool elementMode)
      : out_(element), name_(std::move(name)), element_(elementMode) {}
  void Write(std::string_view name, Ref<SceneObject>& v);
  void Write(std::string_view name, EnumSlot& slot);
  void Write(std::string_view name, ComponentSlot& slot);
  void Write(std::string_view name, AssetSlot& slot);
  void Write(std::string_view name, ListSlot& slot);
  void Write(std::string_view name, RecordSlot& slot);
  void Put(std::string_view name, nlohmann::json value);
  void Fail(std::string_view name, const std::string& problem);

  nlohmann::json* out_;
  ObjectName name_;
  bool element_ = false;
  std::string error_;
};

}  // namespace platform
