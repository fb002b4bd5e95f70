#include "platform/scene/Spawn.h"

#include <cassert>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/PlanBuilder.h"

namespace platform {

namespace {

// Building never runs handlers, so one scratch list serves every spawn (also spawns made
// by the creation handlers of a copy, which run after Build has returned).
SceneObject& BuildCopy(const Template& original, World& world, SceneObject* parent) {
  static std::vector<SceneObject*> nodes;
  PlanBuilder::Build(original.Plan(), world, parent, nodes);
  return *nodes.front();
}

}  // namespace

SceneObject& Spawn(const Template& original, World& world, SceneObject* parent) {
  SceneObject& root = BuildCopy(original, world, parent);
  world.Awaken(root);
  return root;
}

SceneObject& Spawn(const Template& original, SceneObject* parent) {
  return Spawn(original, parent ? parent->GetWorld() : World::Current(), parent);
}

SceneObject& Spawn(const Template& original, Vector3 position, Quaternion rotation, SceneObject* parent) {
  World& world = parent ? parent->GetWorld() : World::Current();
  SceneObject& root = BuildCopy(original, world, parent);
  root.SetPosition(position);
  root.SetRotation(rotation);
  world.Awaken(root);
  return root;
}

SceneObject& Spawn(const AssetRef<Template>& original, Vector3 position, Quaternion rotation, SceneObject* parent) {
  assert(original.value && "spawning from an empty template reference");
  return Spawn(*original.value, position, rotation, parent);
}

}  // namespace platform
