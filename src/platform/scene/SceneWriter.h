#pragma once
// Writes live objects back in the scene-file format that PlanCompiler reads: a scene
// ({"objects": [...]}) or one object tree (a template). Every described field is written,
// defaults included. References are written by id; objects that are referred to get an
// "id" ("#3" by their position in the tree). A reference to an object outside what is
// being written, a component of an unregistered type or an enum value without a name is
// an error.
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class SceneObject;

class SceneWriter {
 public:
  static Result<nlohmann::json> WriteScene(const std::vector<SceneObject*>& roots);
  static Result<nlohmann::json> WriteObject(SceneObject& root);
};

}  // namespace platform
