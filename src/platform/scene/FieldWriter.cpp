/*
 * Turns the current values of a described thing into JSON during a Describe() walk. Each visit
 * ends in Put, which sets a key of the output object or, for a list element, the whole output
 * value. Lists and records use child writers, whose error is passed up under the outer field's
 * name. A failed field is left out while the walk goes on, so Error() has to be checked before the
 * JSON is used.
 */
#include "platform/scene/FieldWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/SceneObject.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

using nlohmann::json;

// Going through text keeps the output short: 0.1f becomes the double 0.1, where a direct widening
// would print as 0.10000000149011612.
json FieldWriter::Number(float f) {
  char buf[32];
  // to_chars adds no terminator, and strtod below needs one.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

nlohmann::json FieldWriter::Angles(Vector3 e) {
  auto round = [](float a) {
    float r = static_cast<float>(std::round(static_cast<double>(a) * 1e4) / 1e4);
    // Rounding can reach a full turn: 359.99997 rounds to 360 and is written as 0.
    return Number(r >= 360.0f ? r - 360.0f : r);
  };
  return json::array({round(e.x), round(e.y), round(e.z)});
}

// For a list element the name is ignored and the value replaces the output.
void FieldWriter::Put(std::string_view name, json value) {
  if (element_)
    *out_ = std::move(value);
  else
    (*out_)[std::string(name)] = std::move(value);
}

void FieldWriter::Fail(std::string_view name, const std::string& problem) {
  // Nested errors build up from the inside, as in "modes: [2] element: value 7 has no name".
  if (error_.empty()) error_ = std::string(name.empty() ? "element" : name) + ": " + problem;
}

void FieldWriter::Field(std::string_view name, float& v) { Put(name, Number(v)); }
void FieldWriter::Field(std::string_view name, Vector2& v) { Put(name, json::array({Number(v.x), Number(v.y)})); }
void FieldWriter::Field(std::string_view name, Vector3& v) {
  Put(name, json::array({Number(v.x), Number(v.y), Number(v.z)}));
}
void FieldWriter::Field(std::string_view name, Color& v) {
  Put(name, json::array({Number(v.r), Number(v.g), Number(v.b), Number(v.a)}));
}
void FieldWriter::Field(std::string_view name, Quaternion& v) {
  Put(name, Angles(v.EulerAngles()));
}

void FieldWriter::Field(std::string_view name, Ref<SceneObject>& v) {
  SceneObject* o = v.Get();
  if (!o) return Put(name, nullptr);
  std::string id = name_(*o);
  if (id.empty()) return Fail(name, "refers to '" + o->Path() + "', which is not being written");
  Put(name, json{{"id", id}});
}

// Where two names share a value, the first is written.
void FieldWriter::EnumField(std::string_view name, int& v, std::span<const EnumName> names) {
  for (const auto& n : names)
    if (n.value == v) return Put(name, n.name);
  Fail(name, "value " + std::to_string(v) + " has no name");
}

void FieldWriter::ComponentField(std::string_view name, const ComponentSlot& slot) {
  Component* c = slot.get();
  if (!c) return Put(name, nullptr);
  std::string id = name_(c->Owner());
  if (id.empty()) return Fail(name, "refers to a component of '" + c->Owner().Path() + "', which is not being written");
  std::string type = ComponentRegistry::NameOf(*c);
  if (type.empty()) return Fail(name, "refers to a component of an unregistered type");
  // Counts components of the same registered type ahead of this one, the way FieldCompiler counts
  // matches. The third of its type gets index 2; 0 is left out because it is the reader's default.
  int index = 0;
  for (const auto& other : c->Owner().Components()) {
    if (other.get() == c) break;
    if (ComponentRegistry::NameOf(*other) == type) ++index;
  }
  json ref{{"id", id}, {"component", type}};
  if (index > 0) ref["index"] = index;
  Put(name, std::move(ref));
}

void FieldWriter::AssetField(std::string_view name, const AssetSlot& slot) {
  // An asset name without a loaded value is still written, so the reference is kept.
  if (slot.name->empty() && !slot.isSet()) return Put(name, nullptr);
  Put(name, json{{AssetRegistry::KindName(*slot.type), *slot.name}});
}

void FieldWriter::ListField(std::string_view name, const ListSlot& slot) {
  json list = json::array();
  for (size_t i = 0; i < slot.size(); ++i) {
    json element;
    FieldWriter w(&element, name_, true);
    slot.visitElement(w, i);
    // One bad element drops the whole list.
    if (!w.error_.empty()) return Fail(name, "[" + std::to_string(i) + "] " + w.error_);
    list.push_back(std::move(element));
  }
  Put(name, std::move(list));
}

void FieldWriter::RecordField(std::string_view name, const RecordSlot& slot) {
  // Starts as an object so that a record with no fields gives {} and not null, which FieldCompiler
  // refuses for a record.
  json record = json::object();
  FieldWriter w(record, name_);
  slot.describe(w);
  if (!w.error_.empty()) return Fail(name, w.error_);
  Put(name, std::move(record));
}

}  // namespace platform
