#pragma once
// Writes compiled field values (a FieldRecord) into a describable thing by walking its
// Describe(): no names are compared and no file is read, so building copies is cheap.
// The rule this relies on is written where a component's author reads it: Component.h.
#include <cassert>
#include <span>

#include "platform/core/Fields.h"
#include "platform/scene/FieldValue.h"

namespace platform {

class FieldApplier final : public KindVisitor<FieldApplier> {
 public:
  // `nodes` maps the plan's node indices to the objects built for them (may be empty
  // where the record holds no references, as in tuning assets).
  FieldApplier(const FieldRecord& record, std::span<SceneObject* const> nodes) : record_(&record), nodes_(nodes) {}

  template <FieldKind K>
  void VisitKind(std::string_view name, K& value) {
    const FieldStorageOf<K>* stored = NextAs<FieldStorageOf<K>>(name);
    if (!stored) return;
    if constexpr (kPlainFieldKind<K>)
      value = *stored;
    else
      Apply(*stored, value);
  }

 private:
  // One list element: the next (only) field visited takes `element`.
  FieldApplier(const FieldValue& element, std::span<SceneObject* const> nodes) : element_(&element), nodes_(nodes) {}
  const FieldValue* Next(std::string_view name);
  template <class T>
  const T* NextAs(std::string_view name) {
    const FieldValue* v = Next(name);
    if (!v) return nullptr;
    const T* t = std::get_if<T>(&v->v);
    assert(t && "field kind differs from when the file was read");
    return t;
  }
  void Apply(const ObjectLink& link, Ref<SceneObject>& v);
  void Apply(const int& value, EnumSlot& slot);
  void Apply(const ComponentLink& link, ComponentSlot& slot);
  void Apply(const AssetLink& link, AssetSlot& slot);
  void Apply(const FieldList& list, ListSlot& slot);
  void Apply(const FieldRecord& record, RecordSlot& slot);

  const FieldRecord* record_ = nullptr;
  const FieldValue* element_ = nullptr;
  std::span<SceneObject* const> nodes_;
  size_t cursor_ = 0;
  int ordinal_ = 0;
};

}  // namespace platform
