/*
 * Turns a component's described fields into ImGui widgets. ShowComponentFields hands a fresh
 * visitor to the component's Describe, which passes the fields to the VisitKind overload for their
 * kind. Simple values are edited in place through the reference, references and assets are only
 * displayed, and lists and records send the same visitor on into their contents. An edit at any
 * depth therefore ends up in the one changed_ flag.
 */
#include "platform/render/SceneBrowserFields.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// One widget per field kind.
class FieldWidgets final : public KindVisitor<FieldWidgets> {
 public:
  bool Changed() const { return changed_; }

  void VisitKind(std::string_view name, bool& v);
  void VisitKind(std::string_view name, int& v);
  void VisitKind(std::string_view name, float& v);
  void VisitKind(std::string_view name, std::string& v);
  void VisitKind(std::string_view name, Vector2& v);
  void VisitKind(std::string_view name, Vector3& v);
  void VisitKind(std::string_view name, Color& v);
  void VisitKind(std::string_view name, Quaternion& v);
  void VisitKind(std::string_view name, Ref<SceneObject>& v);
  void VisitKind(std::string_view name, EnumSlot& slot);
  void VisitKind(std::string_view name, ComponentSlot& slot);
  void VisitKind(std::string_view name, AssetSlot& slot);
  void VisitKind(std::string_view name, ListSlot& slot);
  void VisitKind(std::string_view name, RecordSlot& slot);

 private:
  // ImGui label for a field: the name, or a hidden one for list elements.
  const char* Label(std::string_view name);
  // Owns the text that Label returns, so that pointer holds only until the next Label call.
  std::string label_;
  // Numbers the nameless fields, starting from 0 for each component shown.
  int element_ = 0;
  bool changed_ = false;
};

// ImGui hides what follows "##" but still uses it as the ID, so the first two nameless fields
// become ##element0 and ##element1 and do not clash.
const char* FieldWidgets::Label(std::string_view name) {
  if (name.empty())
    label_ = "##element" + std::to_string(element_++);
  else
    label_ = std::string(name);
  return label_.c_str();
}

// With |= the widget is drawn even when changed_ is already true; a short-circuiting || would make
// it vanish after an earlier edit.
void FieldWidgets::VisitKind(std::string_view name, bool& v) { changed_ |= ImGui::Checkbox(Label(name), &v); }

void FieldWidgets::VisitKind(std::string_view name, int& v) { changed_ |= ImGui::DragInt(Label(name), &v, 0.2f); }

void FieldWidgets::VisitKind(std::string_view name, float& v) {
  // Equal limits of 0 and 0 mean no limits to ImGui.
  changed_ |= ImGui::DragFloat(Label(name), &v, 0.02f, 0, 0, "%.3f");
}

void FieldWidgets::VisitKind(std::string_view name, std::string& v) { changed_ |= ImGui::InputText(Label(name), &v); }

void FieldWidgets::VisitKind(std::string_view name, Vector2& v) {
  changed_ |= ImGui::DragFloat2(Label(name), &v.x, 0.02f, 0, 0, "%.3f");
}

void FieldWidgets::VisitKind(std::string_view name, Vector3& v) {
  changed_ |= ImGui::DragFloat3(Label(name), &v.x, 0.02f, 0, 0, "%.3f");
}

// ColorEdit4 writes four floats from r onwards, so the colour's channels must lie side by side.
void FieldWidgets::VisitKind(std::string_view name, Color& v) { changed_ |= ImGui::ColorEdit4(Label(name), &v.r); }

void FieldWidgets::VisitKind(std::string_view name, Quaternion& v) {
  // Written back only on an edit, so showing a rotation never drifts it.
  Vector3 e = v.EulerAngles();
  if (ImGui::DragFloat3(Label(name), &e.x, 0.5f, 0, 0, "%.1f")) {
    v = Quaternion::Euler(e);
    changed_ = true;
  }
}

void FieldWidgets::VisitKind(std::string_view name, Ref<SceneObject>& v) {
  SceneObject* o = v.Get();
  // Display only. A reference that was set but no longer finds its object shows "(destroyed)",
  // unlike one that is empty.
  ImGui::LabelText(Label(name), "%s", o ? o->Path().c_str() : (v.IsEmpty() ? "(none)" : "(destroyed)"));
}

void FieldWidgets::VisitKind(std::string_view name, EnumSlot& slot) {
  int& v = *slot.value;
  // Stays "?" when the value matches no name; such a value is kept until the user picks an entry.
  const char* current = "?";
  for (const auto& n : slot.names)
    if (n.value == v) current = n.name;
  if (ImGui::BeginCombo(Label(name), current)) {
    for (const auto& n : slot.names)
      if (ImGui::Selectable(n.name, n.value == v)) {
        v = n.value;
        changed_ = true;
      }
    ImGui::EndCombo();
  }
}

void FieldWidgets::VisitKind(std::string_view name, ComponentSlot& slot) {
  Component* c = slot.get();
  ImGui::LabelText(Label(name), "%s", c ? c->Owner().Path().c_str() : "(none)");
}

void FieldWidgets::VisitKind(std::string_view name, AssetSlot& slot) {
  // An asset can be set without having a name, which is shown apart from having none at all.
  std::string shown = slot.name->empty() ? (slot.isSet() ? "(made in code)" : "(none)") : *slot.name;
  ImGui::LabelText(Label(name), "%s", shown.c_str());
}

void FieldWidgets::VisitKind(std::string_view name, ListSlot& slot) {
  std::string header = std::string(name) + " [" + std::to_string(slot.size()) + "]";
  if (!ImGui::TreeNode(header.c_str())) return;
  // Long lists (a field's point lists) show their head only.
  size_t n = std::min<size_t>(slot.size(), 64);
  // A list of 100 shows elements 0 to 63 and then "... 36 more". The index is pushed as an ID so
  // that equal labels in different elements stay apart.
  for (size_t i = 0; i < n; ++i) {
    ImGui::PushID(static_cast<int>(i));
    ImGui::Text("%zu", i);
    ImGui::SameLine();
    slot.visitElement(*this, i);
    ImGui::PopID();
  }
  if (slot.size() > n) ImGui::TextDisabled("... %zu more", slot.size() - n);
  ImGui::TreePop();
}

void FieldWidgets::VisitKind(std::string_view name, RecordSlot& slot) {
  // The fields of a closed record are not visited at all, and TreePop is due only for an open one.
  if (!ImGui::TreeNode(Label(name))) return;
  slot.describe(*this);
  ImGui::TreePop();
}

}  // namespace

// Must run inside an open ImGui window. Labels are plain field names, so the caller pushes an ID
// per component to keep equal names apart. True means that a value was edited in this call; it is
// already stored in the component.
bool ShowComponentFields(Component& component) {
  FieldWidgets widgets;
  component.Describe(widgets);
  return widgets.Changed();
}

}  // namespace platform
