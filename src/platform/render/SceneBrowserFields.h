#pragma once
// Shows a component's described fields as ImGui widgets and writes edits straight back
// (the inspector edits while the game plays). Call inside an open ImGui window.
#include "platform/core/Fields.h"

namespace platform {

class SceneBrowserFields : public Fields {
 public:
  // True once any widget changed its value.
  bool Changed() const { return changed_; }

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
  using Fields::Field;

 private:
  // ImGui label for a field: the name, or a hidden one for list elements.
  const char* Label(std::string_view name);
  std::string label_;
  int element_ = 0;
  bool changed_ = false;
};

}  // namespace platform
