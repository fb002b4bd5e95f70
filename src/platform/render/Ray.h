#pragma once
// A half line in world space: where it starts and the unit direction it runs along.
#include "platform/core/Vector3.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
