#pragma once
// A template: an object tree kept outside the scene, from which copies are spawned
// (loot pieces, effects, keys...). Read from assets/templates/NAME.json once, compiled
// into a plan and cached, so that a spawn never reads the file again. A template is
// spawned only in the Runtime that loaded it: its plan points at that Runtime's component
// factories, and the cache goes with the Runtime.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Result.h"
#include "platform/scene/ObjectPlan.h"

namespace platform {

class Template {
 public:
  Template(std::string assetName, ObjectPlan plan);

  // The root object's name (a pool's key for its copies).
  const std::string& Name() const { return plan_.nodes.front().name; }
  // The name it was loaded by ("loot" for templates/loot.json).
  const std::string& AssetName() const { return assetName_; }
  // The root's placement as stored in the file.
  Vector3 Position() const { return plan_.nodes.front().position; }
  Quaternion Rotation() const { return plan_.nodes.front().rotation; }
  Vector3 Scale() const { return plan_.nodes.front().scale; }
  const ObjectPlan& Plan() const { return plan_; }

  // assets/templates/NAME.json, cached by name. Names are relative paths without "..".
  // A template that (through its fields or nested templates) needs itself is an error.
  static Result<std::shared_ptr<Template>> Load(const std::string& name);
  // Compiles a template from JSON without caching it (tests and tools).
  static Result<std::shared_ptr<Template>> FromJson(const nlohmann::json& doc, const std::string& label);
  // The resolver for AssetRef<Template> fields (kind "template"); SceneModule installs it.
  static void RegisterResolver();

 private:
  std::string assetName_;
  ObjectPlan plan_;
};

}  // namespace platform
