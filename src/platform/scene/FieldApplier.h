#pragma once
// Writes compiled field values (a FieldRecord) into a describable thing by walking its
// Describe(): no names are compared and no file is read, so building copies is cheap.
// The rule this relies on is written where a component's author reads it: Component.h.
#include <span>

#include "platform/core/Fields.h"
#include "platform/scene/FieldValue.h"

namespace platform {

class FieldApplier final : public Fields {
 public:
  // `nodes` maps the plan's node indices to the objects built for them (may be empty
  // where the record holds no references, as in tuning assets).
  FieldApplier(const FieldRecord& record, std::span<SceneObject* const> nodes) : record_(&record), nodes_(nodes) {}

  void Field(std::string_view name, bool& v) override;
  void Field(std::string_view name, int& v) override;
  void Field(std::string_view name, float& v) override;
  void Field(std::string_view name, std::string& v) override;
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

 private:
  // One list element: the next (only) field visited takes `element`.
  FieldApplier(const FieldValue& element, std::span<SceneObject* const> nodes) : element_(&element), nodes_(nodes) {}
  const FieldValue* Next(std::string_view name);
  template <class T>
  const T* NextAs(std::string_view name);

  const FieldRecord* record_ = nullptr;
  const FieldValue* element_ = nullptr;
  std::span<SceneObject* const> nodes_;
  size_t cursor_ = 0;
  int ordinal_ = 0;
};

}  // namespace platform
