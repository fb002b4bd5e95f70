#pragma once
// Four-component float vector: shader global values (a position with a radius, a colour).
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"

namespace platform {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // A point or direction widened with w = 0, the value shaders read when no fourth part was given.
  constexpr Vector4(Vector3 v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr explicit Vector4(Color c) : x(c.r), y(c.g), z(c.b), w(c.a) {}

  constexpr Vector3 XYZ() const { return {x, y, z}; }
  constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace platform
