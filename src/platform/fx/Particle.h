#pragma once
// One live particle of a particle system, in world space; what the renderer draws as a
// camera-facing quad of `size` world units in `color`.
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace platform {

struct Particle {
  Vector3 position;
  Color color;
  float size = 0;
  Vector3 velocity;
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives in all
  float startSize = 0;
  Color startColor;
};

}  // namespace platform
