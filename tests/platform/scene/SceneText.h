#pragma once
// Builds a scene written inline in a test into a world, as a scene load would.
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/PlanBuilder.h"
#include "platform/scene/SceneFile.h"

namespace platform::testing {

// Empty on success, else the load error.
inline std::string BuildSceneText(World& world, const std::string& text, const std::string& label = "test.json") {
  auto plan = SceneFile::Parse(text, label);
  if (!plan) return plan.Error();
  std::vector<SceneObject*> nodes;
  PlanBuilder::Build(plan.Value(), world, nullptr, nodes);
  for (size_t i = 0; i < nodes.size(); ++i)
    if (plan.Value().nodes[i].parent < 0) world.Awaken(*nodes[i]);
  return {};
}

}  // namespace platform::testing
