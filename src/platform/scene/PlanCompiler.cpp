#include "platform/scene/PlanCompiler.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/scene/FieldCompiler.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/ReferenceScope.h"
#include "platform/scene/Template.h"

namespace platform {

using nlohmann::json;

namespace {

// Roots have depth 0, so depth 64 is the last one accepted. This bounds the recursion between
// AddObject and AddObjects.
constexpr int kMaxDepth = 64;

// Shifts node indexes inside a value, going down into lists and records. A template's links count
// from its own first node, so a link to node 2 becomes 7 when the copy starts at node 5. Empty
// references stay -1, and other kinds hold no index.
void Relink(FieldValue& v, int offset) {
  if (auto* o = std::get_if<ObjectLink>(&v.v)) {
    if (o->node >= 0) o->node += offset;
  } else if (auto* c = std::get_if<ComponentLink>(&v.v)) {
    if (c->node >= 0) c->node += offset;
  } else if (auto* l = std::get_if<FieldList>(&v.v)) {
    for (auto& item : l->items) Relink(item, offset);
  } else if (auto* r = std::get_if<FieldRecord>(&v.v)) {
    for (auto& e : r->entries) Relink(e.value, offset);
  }
}

// One file being compiled; it is also the scope that the file's references resolve in.
class Compilation final : public ReferenceScope {
 public:
  explicit Compilation(std::string file) : file_(std::move(file)) {}

  bool AddObjects(const json& list, int parent, const std::string& parentPath, int depth);
  bool AddObject(const json& j, int parent, const std::string& parentPath, size_t siblingIndex, int depth);
  bool CompileFields();
  // Moves the plan out, so call it last: the scope functions read plan_.
  ObjectPlan TakePlan() { return std::move(plan_); }
  const std::string& Error() const { return error_; }

  int FindPath(std::string_view path) const override;
  int FindId(std::string_view id) const override;
  std::span<Component* const> Prototypes(int node) const override { return protoViews_[static_cast<size_t>(node)]; }
  const std::string& TypeName(int node, size_t k) const override {
    return plan_.nodes[static_cast<size_t>(node)].components[k].type;
  }

 private:
  // Returns false so that callers can record the error and leave in one statement. An empty key is
  // left out of the message.
  bool Fail(const std::string& path, const std::string& key, const std::string& problem) {
    error_ = file_ + ": object '" + path + "': " + (key.empty() ? "" : key + ": ") + problem;
    return false;
  }
  bool ReadPlacement(const json& j, NodePlan& n, const std::string& path);
  bool ReadComponents(const json& j, NodePlan& n, const std::string& path, std::vector<const json*>& fields);

  std::string file_;
  ObjectPlan plan_;
  // Parallel to plan_.nodes, as is fieldJson_: one entry is pushed with each node.
  std::vector<std::string> paths_;
  // The pointers lead into the caller's JSON document, which must outlive CompileFields; null
  // marks a component without "fields".
  std::vector<std::vector<const json*>> fieldJson_;  // per node, per component; empty for nested copies
  std::vector<std::vector<int>> children_;
  std::vector<int> roots_;
  std::map<std::string, int, std::less<>> ids_;
  std::vector<std::vector<std::unique_ptr<Component>>> protos_;
  // The same components as protos_, as raw pointers, because Prototypes hands out a span of those.
  std::vector<std::vector<Component*>> protoViews_;
  std::string error_;
};

bool ReadVector(const json& j, Vector3& v) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& e : j)
    if (!JsonText::FitsFloat(e)) return false;
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// Writes only the placement keys present in j. AddObject uses this both for a fresh node, where
// the rest keep the NodePlan defaults, and for the root of a template copy, where the rest keep
// the template's values.
bool Compilation::ReadPlacement(const json& j, NodePlan& n, const std::string& path) {
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return Fail(path, "tag", "expected a non-empty string, got " + JsonText::Brief(*it));
    n.tag = it->get<std::string>();
  }
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer()) {
      // Range-checked in 64 bits before narrowing: 4294967296 would otherwise become layer 0.
      int64_t l = it->get<int64_t>();
      if (l < 0 || l >= Layers::kCount) return Fail(path, "layer", "layer " + it->dump() + " is outside 0..31");
      n.layer = static_cast<int>(l);
    } else if (it->is_string()) {
      int l = Layers::IndexOf(it->get_ref<const std::string&>());
      if (l < 0) return Fail(path, "layer", "no layer is named " + it->dump());
      n.layer = l;
    } else {
      return Fail(path, "layer", "expected a layer number or name, got " + JsonText::Brief(*it));
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) return Fail(path, "active", "expected true or false, got " + JsonText::Brief(*it));
    n.active = it->get<bool>();
  }
  // A component out of the float range, else the shape that was expected and what came.
  auto problem = [](const json& v, const char* expected) {
    std::string range = JsonText::FloatComponentProblem(v, "xyz");
    return range.empty() ? expected + (", got " + JsonText::Brief(v)) : range;
  };
  if (auto it = j.find("position"); it != j.end() && !ReadVector(*it, n.position))
    return Fail(path, "position", problem(*it, "expected a vector [x, y, z]"));
  if (auto it = j.find("rotation"); it != j.end()) {
    Vector3 e;
    if (!ReadVector(*it, e)) return Fail(path, "rotation", problem(*it, "expected Euler angles in degrees [x, y, z]"));
    n.rotation = Quaternion::Euler(e);
  }
  if (auto it = j.find("scale"); it != j.end() && !ReadVector(*it, n.scale))
    return Fail(path, "scale", problem(*it, "expected a vector [x, y, z]"));
  return true;
}

// Appends to n.components and fields in step, so that index k means the same component in both.
// Field values stay uncompiled here because the objects they refer to may not have been added yet.
bool Compilation::ReadComponents(const json& j, NodePlan& n, const std::string& path,
                                 std::vector<const json*>& fields) {
  auto it = j.find("components");
  if (it == j.end()) return true;
  if (!it->is_array()) return Fail(path, "components", "expected a list, got " + JsonText::Brief(*it));
  for (size_t i = 0; i < it->size(); ++i) {
    const json& c = (*it)[i];
    std::string key = "components[" + std::to_string(i) + "]";
    if (!c.is_object()) return Fail(path, key, "expected {\"type\": ..., \"fields\": {...}}, got " + JsonText::Brief(c));
    for (auto k = c.begin(); k != c.end(); ++k)
      if (k.key() != "type" && k.key() != "enabled" && k.key() != "fields" && k.key() != "comment")
        return Fail(path, key, "unknown key '" + k.key() + "' (expected type, enabled, fields)");
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) return Fail(path, key, "missing \"type\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    const auto* factory = ComponentRegistry::FindFactory(typeName);
    if (!factory) return Fail(path, key, "unknown component type '" + typeName + "'");
    ComponentPlan cp;
    cp.type = typeName;
    cp.factory = factory;
    if (auto e = c.find("enabled"); e != c.end()) {
      if (!e->is_boolean()) return Fail(path, typeName + ".enabled", "expected true or false");
      cp.enabled = e->get<bool>();
    }
    const json* f = nullptr;
    if (auto fj = c.find("fields"); fj != c.end()) {
      if (!fj->is_object()) return Fail(path, typeName, "\"fields\" must be an object, got " + JsonText::Brief(*fj));
      f = &*fj;
    }
    n.components.push_back(std::move(cp));
    fields.push_back(f);
  }
  return true;
}

bool Compilation::AddObjects(const json& list, int parent, const std::string& parentPath, int depth) {
  for (size_t i = 0; i < list.size(); ++i)
    if (!AddObject(list[i], parent, parentPath, i, depth)) return false;
  return true;
}

bool Compilation::AddObject(const json& j, int parent, const std::string& parentPath, size_t sibling, int depth) {
  // Until the name is known, the object is called by its place: the third child of Vehicle is
  // 'Vehicle/#2'.
  std::string where = parentPath.empty() ? "#" + std::to_string(sibling) : parentPath + "/#" + std::to_string(sibling);
  if (!j.is_object()) return Fail(where, "", "expected an object {...}, got " + JsonText::Brief(j));
  if (depth > kMaxDepth) return Fail(where, "", "objects are nested deeper than " + std::to_string(kMaxDepth));
  bool isCopy = j.contains("template");

  std::string name;
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return Fail(where, "name", "expected a non-empty string, got " + JsonText::Brief(*it));
    name = it->get<std::string>();
  } else if (!isCopy) {
    return Fail(where, "", "missing \"name\"");
  }

  std::shared_ptr<Template> tpl;
  if (isCopy) {
    const json& t = j["template"];
    if (!t.is_string()) return Fail(where, "template", "expected a template name, got " + JsonText::Brief(t));
    auto loaded = Template::Load(t.get<std::string>());
    if (!loaded) return Fail(name.empty() ? where : (parentPath.empty() ? name : parentPath + "/" + name),
                             "template", loaded.Error());
    tpl = loaded.Value();
    if (name.empty()) name = tpl->Name();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;

  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    bool common = k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" ||
                  k == "rotation" || k == "scale" || k == "id" || k == "comment";
    bool own = k == "children" || k == "components";
    // A copy takes its children and components from the template, so these keys are refused with a
    // message that says why.
    if (!common && !(isCopy ? k == "template" : own))
      return Fail(path, "", "unknown key '" + k + "'" + (isCopy && own ? " on a template copy" : ""));
  }

  // The index this object will get. It holds because nothing is appended to plan_.nodes before the
  // object itself is.
  int index = static_cast<int>(plan_.nodes.size());
  if (auto it = j.find("id"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return Fail(path, "id", "expected a non-empty string, got " + JsonText::Brief(*it));
    // Only ids written in this document are entered, so nodes below the root of a template copy
    // are reached by path instead.
    auto [at, added] = ids_.emplace(it->get<std::string>(), index);
    if (!added) return Fail(path, "id", "duplicate id '" + at->first + "' (also on '" + paths_[static_cast<size_t>(at->second)] + "')");
  }

  if (tpl) {
    // Append the template's nodes; its internal references move with them.
    const ObjectPlan& src = tpl->Plan();
    for (const NodePlan& sn : src.nodes) {
      NodePlan n = sn;
      // With the copy starting at node 10, a template node whose parent is 0 gets parent 10, while
      // the template's root hangs under the parent given here.
      n.parent = sn.parent < 0 ? parent : sn.parent + index;
      for (auto& c : n.components)
        for (auto& e : c.fields.entries) Relink(e.value, index);
      // The parent's path is already in paths_, since a plan lists parents before children. The
      // root uses the copy's name, not the template's.
      std::string p = sn.parent < 0 ? path : paths_[static_cast<size_t>(n.parent)] + "/" + n.name;
      plan_.nodes.push_back(std::move(n));
      paths_.push_back(std::move(p));
      // An empty list keeps fieldJson_ aligned with the nodes and makes CompileFields leave the
      // copied fields as they are.
      fieldJson_.emplace_back();
    }
    // Taken only now, as push_back may move the nodes.
    NodePlan& root = plan_.nodes[static_cast<size_t>(index)];
    root.name = name;
    return ReadPlacement(j, root, path);
  }

  NodePlan n;
  n.name = name;
  n.parent = parent;
  if (!ReadPlacement(j, n, path)) return false;
  std::vector<const json*> fields;
  if (!ReadComponents(j, n, path, fields)) return false;
  // The node goes in before its children, which keeps parents first and makes index valid as their
  // parent.
  plan_.nodes.push_back(std::move(n));
  paths_.push_back(path);
  fieldJson_.push_back(std::move(fields));

  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) return Fail(path, "children", "expected a list, got " + JsonText::Brief(*it));
    if (!AddObjects(*it, index, path, depth + 1)) return false;
  }
  return true;
}

// Goes down one name at a time: "Vehicle/Wheel" looks for Vehicle among roots_, then for Wheel
// among its children. Among siblings of the same name the first wins. Depends on roots_ and
// children_, which CompileFields fills before any field is compiled.
int Compilation::FindPath(std::string_view path) const {
  const std::vector<int>* level = &roots_;
  int found = -1;
  while (true) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    found = -1;
    for (int i : *level)
      if (plan_.nodes[static_cast<size_t>(i)].name == head) {
        found = i;
        break;
      }
    if (found < 0 || slash == std::string_view::npos) return found;
    level = &children_[static_cast<size_t>(found)];
    path = path.substr(slash + 1);
  }
}

int Compilation::FindId(std::string_view id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? -1 : it->second;
}

bool Compilation::CompileFields() {
  size_t count = plan_.nodes.size();
  children_.assign(count, {});
  roots_.clear();
  for (size_t i = 0; i < count; ++i) {
    int p = plan_.nodes[i].parent;
    (p < 0 ? roots_ : children_[static_cast<size_t>(p)]).push_back(static_cast<int>(i));
  }
  // Stand-ins first, so that a reference may name a component of any object of the file.
  protos_.resize(count);
  protoViews_.resize(count);
  for (size_t i = 0; i < count; ++i)
    for (const auto& c : plan_.nodes[i].components) {
      // Made for template copies too, so that references can name their components.
      protos_[i].push_back((*c.factory)());
      protoViews_[i].push_back(protos_[i].back().get());
    }
  for (size_t i = 0; i < count; ++i) {
    auto& comps = plan_.nodes[i].components;
    for (size_t k = 0; k < fieldJson_[i].size(); ++k) {
      // Without "fields" the record stays empty and the component keeps its defaults.
      if (!fieldJson_[i][k]) continue;
      FieldCompiler fc(*fieldJson_[i][k], file_ + ": object '" + paths_[i] + "': " + comps[k].type, this);
      protos_[i][k]->Describe(fc);
      auto record = fc.Finish();
      if (!record) {
        error_ = record.Error();
        return false;
      }
      comps[k].fields = std::move(record.Value());
    }
  }
  // Once every value is in: a check may read the other components of the object.
  for (size_t i = 0; i < count; ++i) {
    const NodePlan& node = plan_.nodes[i];
    for (size_t k = 0; k < node.components.size(); ++k) {
      // Runs for copied nodes too; the copy may have changed the root's tag, layer or placement.
      const auto* check = ComponentRegistry::FindPlanCheck(node.components[k].type);
      if (!check) continue;
      if (auto problem = (*check)(node, k)) {
        error_ = file_ + ": object '" + paths_[i] + "': " + node.components[k].type + "." + problem->field + ": " +
                 problem->problem;
        return false;
      }
    }
  }
  return true;
}

}  // namespace

Result<ObjectPlan> PlanCompiler::CompileScene(const json& doc, const std::string& file) {
  if (!doc.is_object()) return Failure{file + ": expected {\"objects\": [...]}, got " + JsonText::Brief(doc)};
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects" && it.key() != "comment")
      return Failure{file + ": unknown key '" + it.key() + "' (a scene file holds \"objects\")"};
  auto objects = doc.find("objects");
  if (objects == doc.end() || !objects->is_array()) return Failure{file + ": missing the list \"objects\""};
  Compilation c(file);
  // The || stops at the first failure, so CompileFields never runs on a partial tree.
  if (!c.AddObjects(*objects, -1, "", 0) || !c.CompileFields()) return Failure{c.Error()};
  return c.TakePlan();
}

// The document itself is the single root, at node 0 with depth 0; a fault found before its name is
// read is reported on '#0'.
Result<ObjectPlan> PlanCompiler::CompileObject(const json& doc, const std::string& file) {
  Compilation c(file);
  if (!c.AddObject(doc, -1, "", 0, 0) || !c.CompileFields()) return Failure{c.Error()};
  return c.TakePlan();
}

}  // namespace platform
