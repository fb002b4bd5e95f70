#pragma once
// Reading a scene file ({"objects": [...]}, format in PlanCompiler.h) into a plan.
#include <filesystem>
#include <string>

#include "platform/core/Result.h"
#include "platform/scene/ObjectPlan.h"

namespace platform {

class SceneFile {
 public:
  // `label` names the file in messages (the build entry, or the path as given).
  static Result<ObjectPlan> Read(const std::filesystem::path& path, const std::string& label);
  static Result<ObjectPlan> Parse(const std::string& text, const std::string& label);
};

}  // namespace platform
