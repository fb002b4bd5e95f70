#pragma once
// Builds the objects of a compiled plan into a world, unborn: the caller places the roots
// and then calls World::Awaken on each, which runs the creation handlers.
#include <vector>

#include "platform/scene/ObjectPlan.h"

namespace platform {

class SceneObject;
class World;

class PlanBuilder {
 public:
  // Fills `nodes` with the object built for each node of the plan (same order); roots of
  // the plan become children of `parent` (or roots of the world when null).
  static void Build(const ObjectPlan& plan, World& world, SceneObject* parent, std::vector<SceneObject*>& nodes);
};

}  // namespace platform
