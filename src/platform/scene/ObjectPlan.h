#pragma once
// A compiled object tree (a scene's objects or one template): everything needed to build
// copies of it, checked once when the file is read. Nodes are in hierarchy order
// (each parent before its children, siblings in order).
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldValue.h"

namespace platform {

struct ComponentPlan {
  std::string type;  // the registered name
  const ComponentRegistry::Factory* factory = nullptr;
  bool enabled = true;
  FieldRecord fields;
};

struct NodePlan {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::One();
  int parent = -1;  // index into ObjectPlan::nodes; -1 for a root of the plan
  std::vector<ComponentPlan> components;
};

struct ObjectPlan {
  std::vector<NodePlan> nodes;
};

}  // namespace platform
