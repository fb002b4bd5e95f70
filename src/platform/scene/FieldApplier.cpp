/*
 * Replays a compiled record into a live object by making the same Describe() walk that compiled
 * it. Next pairs each visited field with its stored value by position, and the Apply overloads
 * turn links into object, component and asset references. Lists and nested records each get an
 * applier of their own, sharing the node table.
 */
#include "platform/scene/FieldApplier.h"

#include <cassert>

#include "platform/core/SceneObject.h"

namespace platform {

const FieldValue* FieldApplier::Next([[maybe_unused]] std::string_view name) {
  if (element_) {
    const FieldValue* e = element_;
    element_ = nullptr;
    return e;
  }
  if (!record_) return nullptr;
  int ordinal = ordinal_++;
  // The ordinal counts every visited field, the cursor only stored ones. With entries for ordinals
  // 0 and 2, the second visit finds 2 waiting, returns null and leaves that field's default alone.
  if (cursor_ < record_->entries.size() && record_->entries[cursor_].ordinal == ordinal) {
    const FieldEntry& e = record_->entries[cursor_++];
    assert(e.name == name && "Describe() walked its fields differently than when the file was read");
    return &e.value;
  }
  return nullptr;
}

void FieldApplier::Apply(const ObjectLink& link, Ref<SceneObject>& v) {
  assert(link.node < static_cast<int>(nodes_.size()));
  v = link.node < 0 ? Ref<SceneObject>() : Ref<SceneObject>(nodes_[static_cast<size_t>(link.node)]);
}

void FieldApplier::Apply(const int& value, EnumSlot& slot) { *slot.value = value; }

void FieldApplier::Apply(const ComponentLink& link, ComponentSlot& slot) {
  if (link.node < 0) {
    slot.set(nullptr);
    return;
  }
  SceneObject* o = nodes_[static_cast<size_t>(link.node)];
  // The stored index is a position among all the object's components, so they must stand in the
  // same order as the prototypes seen at compile time.
  [[maybe_unused]] bool ok = slot.set(o->Components()[static_cast<size_t>(link.component)].get());
  assert(ok);
}

void FieldApplier::Apply(const AssetLink& link, AssetSlot& slot) {
  *slot.name = link.name;
  slot.set(link.value);
}

void FieldApplier::Apply(const FieldList& list, ListSlot& slot) {
  // Sized first so that each element exists when it is visited; this also replaces whatever length
  // the default list had.
  slot.resize(list.items.size());
  for (size_t i = 0; i < list.items.size(); ++i) {
    FieldApplier element(list.items[i], nodes_);
    slot.visitElement(element, i);
  }
}

void FieldApplier::Apply(const FieldRecord& record, RecordSlot& slot) {
  FieldApplier inner(record, nodes_);
  slot.describe(inner);
}

}  // namespace platform
