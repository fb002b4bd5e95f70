/*
 * Turns described field values into JSON. VisitKind in the header sends plain kinds through
 * FieldJson and the others to the Write overloads here, which end in Put with the value or Fail
 * with a problem. Lists and records run a nested FieldWriter and put its first error behind their
 * own name, so the output counts only when Error() is empty.
 */
#include "platform/scene/FieldWriter.h"

#include "platform/core/SceneObject.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

using nlohmann::json;

// In element mode the value is the whole output, as a list element has no key.
void FieldWriter::Put(std::string_view name, json value) {
  if (element_)
    *out_ = std::move(value);
  else
    (*out_)[std::string(name)] = std::move(value);
}

// Only the first problem is kept; later calls to Put still write their fields.
void FieldWriter::Fail(std::string_view name, const std::string& problem) {
  if (error_.empty()) error_ = std::string(name.empty() ? "element" : name) + ": " + problem;
}

void FieldWriter::Write(std::string_view name, Ref<SceneObject>& v) {
  SceneObject* o = v.Get();
  if (!o) return Put(name, nullptr);
  std::string id = name_(*o);
  if (id.empty()) return Fail(name, "refers to '" + o->Path() + "', which is not being written");
  Put(name, json{{"id", id}});
}

void FieldWriter::Write(std::string_view name, EnumSlot& slot) {
  for (const auto& n : slot.names)
    if (n.value == *slot.value) return Put(name, n.name);
  Fail(name, "value " + std::to_string(*slot.value) + " has no name");
}

void FieldWriter::Write(std::string_view name, ComponentSlot& slot) {
  Component* c = slot.get();
  if (!c) return Put(name, nullptr);
  std::string id = name_(c->Owner());
  if (id.empty()) return Fail(name, "refers to a component of '" + c->Owner().Path() + "', which is not being written");
  std::string type = ComponentRegistry::NameOf(*c);
  if (type.empty()) return Fail(name, "refers to a component of an unregistered type");
  // Counts earlier siblings of the same type: in [Mover, Light, Mover] the second Mover gets index
  // 1, while index 0 is left out.
  int index = 0;
  for (const auto& other : c->Owner().Components()) {
    if (other.get() == c) break;
    if (ComponentRegistry::NameOf(*other) == type) ++index;
  }
  json ref{{"id", id}, {"component", type}};
  if (index > 0) ref["index"] = index;
  Put(name, std::move(ref));
}

void FieldWriter::Write(std::string_view name, AssetSlot& slot) {
  if (slot.name->empty() && !slot.isSet()) return Put(name, nullptr);
  Put(name, json{{AssetRegistry::KindName(*slot.type), *slot.name}});
}

void FieldWriter::Write(std::string_view name, ListSlot& slot) {
  // Starts as an array so that an empty list is written as [] and not null.
  json list = json::array();
  for (size_t i = 0; i < slot.size(); ++i) {
    json element;
    FieldWriter w(&element, name_, true);
    slot.visitElement(w, i);
    if (!w.error_.empty()) return Fail(name, "[" + std::to_string(i) + "] " + w.error_);
    list.push_back(std::move(element));
  }
  Put(name, std::move(list));
}

void FieldWriter::Write(std::string_view name, RecordSlot& slot) {
  json record = json::object();
  FieldWriter w(record, name_);
  slot.describe(w);
  if (!w.error_.empty()) return Fail(name, w.error_);
  Put(name, std::move(record));
}

}  // namespace platform
