/*
 * Turns live objects into the JSON that PlanCompiler reads. Writer numbers the given trees, then
 * writes them twice: the first run finds out which objects are referred to, the second gives just
 * those an "id". The trees must not change in between, as the ids come from the numbering.
 */
#include "platform/scene/SceneWriter.h"

#include <unordered_map>
#include <unordered_set>

#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldWriter.h"

namespace platform {

using nlohmann::json;

namespace {

class Writer {
 public:
  explicit Writer(const std::vector<SceneObject*>& roots) {
    for (SceneObject* r : roots) Number(*r);
  }

  // Pass 1 learns which objects are referred to; pass 2 writes them with ids.
  bool Write(const std::vector<SceneObject*>& roots, json& out) {
    // Thrown away; this run only fills referred_. An object may be referred to by one written
    // after it, so a single run would learn of the reference too late.
    json scratch = json::array();
    for (SceneObject* r : roots)
      if (!WriteObject(*r, scratch)) return false;
    collecting_ = false;
    out = json::array();
    for (SceneObject* r : roots)
      if (!WriteObject(*r, out)) return false;
    return true;
  }
  const std::string& Error() const { return error_; }

 private:
  void Number(const SceneObject& o) {
    // The right side is evaluated first, so numbers start at 0 and follow the tree parent first.
    numbers_[&o] = static_cast<int>(numbers_.size());
    for (SceneObject* c : o.Children()) Number(*c);
  }
  std::string IdOf(const SceneObject& o) const { return "#" + std::to_string(numbers_.at(&o)); }

  // Leaves out keys that hold the plain default, such as layer 0 or an identity rotation. The
  // entry joins `list` only after its components and children have succeeded.
  bool WriteObject(SceneObject& o, json& list) {
    json j;
    j["name"] = o.Name();
    if (!collecting_ && referred_.count(&o)) j["id"] = IdOf(o);
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    if (o.Layer() != 0) {
      std::string_view layerName = Layers::Name(o.Layer());
      j["layer"] = layerName.empty() ? json(o.Layer()) : json(std::string(layerName));
    }
    if (!o.ActiveSelf()) j["active"] = false;
    Vector3 p = o.LocalPosition(), s = o.LocalScale(), e = o.LocalEulerAngles();
    auto vec = [](Vector3 v) { return json::array({FieldWriter::Number(v.x), FieldWriter::Number(v.y), FieldWriter::Number(v.z)}); };
    if (!(p == Vector3::Zero())) j["position"] = vec(p);
    if (!(o.LocalRotation() == Quaternion::Identity())) j["rotation"] = FieldWriter::Angles(e);
    if (!(s == Vector3::One())) j["scale"] = vec(s);

    json components = json::array();
    for (const auto& c : o.Components()) {
      if (c->IsBeingDestroyed()) continue;
      std::string type = ComponentRegistry::NameOf(*c);
      if (type.empty()) return Fail(o, "a component of an unregistered type cannot be written");
      json fields = json::object();
      // Called for the objects that fields refer to. A target outside the given trees gets an
      // empty id; one inside is recorded and gets its number, such as "#3".
      FieldWriter w(fields, [this](const SceneObject& target) -> std::string {
        if (!numbers_.count(&target)) return {};
        referred_.insert(&target);
        return IdOf(target);
      });
      c->Describe(w);
      if (!w.Error().empty()) return Fail(o, type + "." + w.Error());
      json cj{{"type", type}};
      if (!c->Enabled()) cj["enabled"] = false;
      if (!fields.empty()) cj["fields"] = std::move(fields);
      components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);

    json children = json::array();
    // Objects being destroyed are skipped with their whole subtree.
    for (SceneObject* c : o.Children())
      if (!c->IsBeingDestroyed() && !WriteObject(*c, children)) return false;
    if (!children.empty()) j["children"] = std::move(children);
    list.push_back(std::move(j));
    return true;
  }

  bool Fail(const SceneObject& o, const std::string& problem) {
    error_ = "object '" + o.Path() + "': " + problem;
    return false;
  }

  std::unordered_map<const SceneObject*, int> numbers_;
  std::unordered_set<const SceneObject*> referred_;
  bool collecting_ = true;
  std::string error_;
};

}  // namespace

Result<json> SceneWriter::WriteScene(const std::vector<SceneObject*>& roots) {
  Writer w(roots);
  json objects;
  if (!w.Write(roots, objects)) return Failure{w.Error()};
  return json{{"objects", std::move(objects)}};
}

Result<json> SceneWriter::WriteObject(SceneObject& root) {
  std::vector<SceneObject*> roots{&root};
  Writer w(roots);
  json objects;
  if (!w.Write(roots, objects)) return Failure{w.Error()};
  // Success means that the single root was written, so entry 0 exists.
  return std::move(objects[0]);
}

}  // namespace platform
