#pragma once
// A collider's volume in world units (its object's scale applied), the form the physics
// world builds its shapes from. Two equal shapes need no rebuild.
#include "platform/core/Vector3.h"

namespace platform {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vector3 halfExtents;  // box
  float radius = 0;     // sphere, capsule
  float height = 0;     // capsule: end to end, caps included (never below 2 * radius)
  int axis = 1;         // capsule: 0 x, 1 y, 2 z in the object's frame

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace platform
