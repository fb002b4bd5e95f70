#pragma once
// A field value as read from a data file and checked against the field's kind, ready to
// be written into any number of new components without looking at the file again.
// References to objects name them by their index in the plan being built.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/TypeList.h"

namespace platform {

// An object of the plan; node -1 is an empty reference.
struct ObjectLink {
  int node = -1;
};

// The component-th component of a node of the plan; node -1 is an empty reference.
struct ComponentLink {
  int node = -1;
  int component = -1;
};

// A resolved asset and the name it was found by (kept so it can be written back).
struct AssetLink {
  std::string name;
  std::shared_ptr<void> value;
};

struct FieldValue;
struct FieldEntry;

struct FieldList {
  std::vector<FieldValue> items;
};

// The fields that a file sets on one describable thing, by the position of each field in
// its Describe() walk (ascending). Fields the file leaves out keep their defaults.
struct FieldRecord {
  std::vector<FieldEntry> entries;
};

// What a field of kind K compiles to. A plain value is kept as itself; a kind that reaches
// into the scene, an asset or nested fields is kept as a link.
template <class K>
struct FieldStorage {
  using type = K;
};
template <>
struct FieldStorage<Ref<SceneObject>> {
  using type = ObjectLink;
};
// Enums are stored as their int value.
template <>
struct FieldStorage<EnumSlot> {
  using type = int;
};
template <>
struct FieldStorage<ComponentSlot> {
  using type = ComponentLink;
};
template <>
struct FieldStorage<AssetSlot> {
  using type = AssetLink;
};
template <>
struct FieldStorage<ListSlot> {
  using type = FieldList;
};
template <>
struct FieldStorage<RecordSlot> {
  using type = FieldRecord;
};
template <class K>
using FieldStorageOf = typename FieldStorage<K>::type;

// A plain kind is read from a file by FieldJson alone, with no scene to look into.
template <class K>
inline constexpr bool kPlainFieldKind = std::is_same_v<FieldStorageOf<K>, K>;

using FieldStorageKinds = UniqueTypeList<MapTypeList<FieldStorageOf, FieldKinds>>;

struct FieldValue {
  ApplyTypeList<std::variant, FieldStorageKinds> v;
};

// Each kind's compiled form is in the variant once, so std::get_if finds it.
template <class... K>
constexpr bool EveryKindStoredOnce(TypeList<K...>) {
  return ((kCountInTypeList<FieldStorageKinds, FieldStorageOf<K>> == 1) && ...);
}
static_assert(EveryKindStoredOnce(FieldKinds{}));

struct FieldEntry {
  int ordinal = 0;
  std::string name;
  FieldValue value;
};

// The value a record gives the field `name` if it is a T; null when the record leaves the
// field out (it keeps its default) or holds another kind.
template <class T>
const T* FindField(const FieldRecord& record, std::string_view name) {
  for (const FieldEntry& e : record.entries)
    if (e.name == name) return std::get_if<T>(&e.value.v);
  return nullptr;
}

}  // namespace platform
