/*
 * Turns JSON from a file or a string into an ObjectPlan by way of JsonText and then
 * PlanCompiler::CompileScene; a failure in the first step is passed on unchanged, as it already
 * starts with the label.
 */
#include "platform/scene/SceneFile.h"

#include <nlohmann/json.hpp>

#include "platform/scene/JsonText.h"
#include "platform/scene/PlanCompiler.h"

namespace platform {

Result<ObjectPlan> SceneFile::Read(const std::filesystem::path& path, const std::string& label) {
  auto doc = JsonText::ReadFile(path, label);
  if (!doc) return Failure{doc.Error()};
  return PlanCompiler::CompileScene(doc.Value(), label);
}

Result<ObjectPlan> SceneFile::Parse(const std::string& text, const std::string& label) {
  auto doc = JsonText::Parse(text, label);
  if (!doc) return Failure{doc.Error()};
  return PlanCompiler::CompileScene(doc.Value(), label);
}

}  // namespace platform
