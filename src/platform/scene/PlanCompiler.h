#pragma once
// Turns the JSON of a scene file or a template file into an ObjectPlan, checking every
// object, component type, field value and reference on the way. The first fault ends
// the compilation with a message naming the file, the object path and the field.
//
// Object format (scene files hold {"objects": [...]}, a template file is one object):
//   {"name": "Vehicle", "tag": "Player", "layer": 0 | "Grass", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "id": "vehicle", "children": [...],
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 2}}]}
// An object {"template": "loot", ...placement, name, tag, layer, active, id...} places a
// copy of assets/templates/loot.json. All keys but "name" (or "template") are optional.
// Field values are checked against stand-in instances made by the registered factories
// (hence the constructor rule in Component.h).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Result.h"
#include "platform/scene/ObjectPlan.h"

namespace platform {

class PlanCompiler {
 public:
  // `file` names the file in messages.
  static Result<ObjectPlan> CompileScene(const nlohmann::json& doc, const std::string& file);
  static Result<ObjectPlan> CompileObject(const nlohmann::json& doc, const std::string& file);
};

}  // namespace platform
