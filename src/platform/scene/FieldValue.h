#pragma once
// A field value as read from a data file and checked against the field's kind, ready to
// be written into any number of new components without looking at the file again.
// References to objects name them by their index in the plan being built.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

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

struct FieldValue {
  // Enums are stored as their int value.
  std::variant<bool, int, float, std::string, Vector2, Vector3, Color, Quaternion, ObjectLink, ComponentLink,
               AssetLink, FieldList, FieldRecord>
      v;
};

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
