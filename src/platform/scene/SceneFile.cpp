#include "platform/scene/SceneFile.h"

#include "platform/scene/JsonText.h"
#include "platform/scene/PlanCompiler.h"

namespace platform {

LoadResult<ObjectPlan> SceneFile::Read(const std::filesystem::path& path, const std::string& label) {
  auto doc = JsonText::ReadFile(path, label);
  if (!doc) return LoadError{doc.Error()};
  return PlanCompiler::CompileScene(doc.Value(), label);
}

LoadResult<ObjectPlan> SceneFile::Parse(const std::string& text, const std::string& label) {
  auto doc = JsonText::Parse(text, label);
  if (!doc) return LoadError{doc.Error()};
  return PlanCompiler::CompileScene(doc.Value(), label);
}

}  // namespace platform
