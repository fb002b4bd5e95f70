#pragma once
// Writes the described fields of one thing as a JSON object of field values, in the
// format FieldCompiler reads. Internal to SceneWriter.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Fields.h"

namespace platform {

class FieldWriter final : public Fields {
 public:
  // Names an object for a reference ({"id": ...}), or returns an empty string when the
  // object is outside what is being written.
  using ObjectName = std::function<std::string(const SceneObject&)>;

  FieldWriter(nlohmann::json& out, ObjectName name) : out_(&out), name_(std::move(name)) {}
  // The first problem met, with the field's name; empty when all went well.
  const std::string& Error() const { return error_; }

  void Field(std::string_view name, bool& v) override { Put(name, v); }
  void Field(std::string_view name, int& v) override { Put(name, v); }
  void Field(std::string_view name, float& v) override;
  void Field(std::string_view name, std::string& v) override { Put(name, v); }
  void Field(std::string_view name, Vector2& v) override;
  void Field(std::string_view name, Vector3& v) override;
  void Field(std::string_view name, Color& v) override;
  void Field(std::string_view name, Quaternion& v) override;
  void Field(std::string_view name, Ref<SceneObject>& v) override;
  void EnumField(std::string_view name, int& v, std::span<const EnumName> names) override;
  void ComponentField(std::string_view name, const ComponentSlot& slot) override;
  void AssetField(std::string_view name, const AssetSlot& slot) override;
  void ListField(std::string_view name, const ListSlot& slot) override;
  void RecordField(std::string_view name, const RecordSlot& slot) override;

  // The shortest decimal that reads back as the same float.
  static nlohmann::json Number(float f);
  // Euler angles in degrees, rounded to 1e-4 so that writing what was read gives the
  // same text again (the round trip through a rotation is not exact in floats).
  static nlohmann::json Angles(Vector3 euler);

 private:
  FieldWriter(nlohmann::json* element, ObjectName name, bool elementMode)
      : out_(element), name_(std::move(name)), element_(elementMode) {}
  void Put(std::string_view name, nlohmann::json value);
  void Fail(std::string_view name, const std::string& problem);

  nlohmann::json* out_;
  ObjectName name_;
  bool element_ = false;
  std::string error_;
};

}  // namespace platform
