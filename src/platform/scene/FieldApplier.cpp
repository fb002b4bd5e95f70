/*
 * Writes the values of a compiled record into an object while the object's description walks its
 * fields. Each field call takes the next ordinal, and Next returns the record's entry for it or
 * null, in which case the field keeps the value it had. The walk must therefore visit fields in
 * the same order as when the record was made. Links to objects are indices into nodes_, and lists
 * and nested records are handled by further appliers over the same nodes.
 */
#include "platform/scene/FieldApplier.h"

#include <cassert>

#include "platform/core/SceneObject.h"

namespace platform {

// Entries must be sorted by ordinal, as the cursor only moves forward. With entries for ordinals 0
// and 2, the first call matches, the second finds 2 where it needs 1 and returns null without
// moving, and the third matches. A single list element is handed out once, whatever the name.
const FieldValue* FieldApplier::Next([[maybe_unused]] std::string_view name) {
  if (element_) {
    const FieldValue* e = element_;
    element_ = nullptr;
    return e;
  }
  if (!record_) return nullptr;
  int ordinal = ordinal_++;
  if (cursor_ < record_->entries.size() && record_->entries[cursor_].ordinal == ordinal) {
    const FieldEntry& e = record_->entries[cursor_++];
    assert(e.name == name && "Describe() walked its fields differently than when the file was read");
    return &e.value;
  }
  return nullptr;
}

// Null means "leave the field alone". Where asserts are compiled out, a value of another kind also
// ends up as null.
template <class T>
const T* FieldApplier::NextAs(std::string_view name) {
  const FieldValue* v = Next(name);
  if (!v) return nullptr;
  const T* t = std::get_if<T>(&v->v);
  assert(t && "field kind differs from when the file was read");
  return t;
}

void FieldApplier::Field(std::string_view name, bool& v) {
  if (auto* x = NextAs<bool>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, int& v) {
  if (auto* x = NextAs<int>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, float& v) {
  if (auto* x = NextAs<float>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, std::string& v) {
  if (auto* x = NextAs<std::string>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, Vector2& v) {
  if (auto* x = NextAs<Vector2>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, Vector3& v) {
  if (auto* x = NextAs<Vector3>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, Color& v) {
  if (auto* x = NextAs<Color>(name)) v = *x;
}
void FieldApplier::Field(std::string_view name, Quaternion& v) {
  if (auto* x = NextAs<Quaternion>(name)) v = *x;
}

void FieldApplier::Field(std::string_view name, Ref<SceneObject>& v) {
  if (auto* x = NextAs<ObjectLink>(name)) {
    assert(x->node < static_cast<int>(nodes_.size()));
    // A negative index is an explicit empty reference, unlike a missing entry, which leaves the
    // old one in place.
    v = x->node < 0 ? Ref<SceneObject>() : Ref<SceneObject>(nodes_[static_cast<size_t>(x->node)]);
  }
}

// The value is already a number in the record, so the names are not needed.
void FieldApplier::EnumField(std::string_view name, int& v, std::span<const EnumName>) {
  if (auto* x = NextAs<int>(name)) v = *x;
}

void FieldApplier::ComponentField(std::string_view name, const ComponentSlot& slot) {
  auto* x = NextAs<ComponentLink>(name);
  if (!x) return;
  if (x->node < 0) {
    slot.set(nullptr);
    return;
  }
  SceneObject* o = nodes_[static_cast<size_t>(x->node)];
  // The component is found by its position on the object, so every component must already be
  // there, in the order the record was compiled against.
  [[maybe_unused]] bool ok = slot.set(o->Components()[static_cast<size_t>(x->component)].get());
  assert(ok);
}

void FieldApplier::AssetField(std::string_view name, const AssetSlot& slot) {
  if (auto* x = NextAs<AssetLink>(name)) {
    *slot.name = x->name;
    // The record already carries the asset itself; nothing is loaded here.
    slot.set(x->value);
  }
}

void FieldApplier::ListField(std::string_view name, const ListSlot& slot) {
  auto* x = NextAs<FieldList>(name);
  if (!x) return;
  // Sized first so that each element exists when it is visited. Every element gets its own
  // applier, which keeps its field count apart from the outer one.
  slot.resize(x->items.size());
  for (size_t i = 0; i < x->items.size(); ++i) {
    FieldApplier element(x->items[i], nodes_);
    slot.visitElement(element, i);
  }
}

void FieldApplier::RecordField(std::string_view name, const RecordSlot& slot) {
  if (auto* x = NextAs<FieldRecord>(name)) {
    FieldApplier inner(*x, nodes_);
    slot.describe(inner);
  }
}

}  // namespace platform
