#pragma once
// The save-file form of a 2D vector (blade lengths): an element record of the grass save file.
#include <string>

#include "platform/core/Vector2.h"

namespace SerializableTypes {

struct SVector2 {
  float x = 0, y = 0;

  constexpr SVector2() = default;
  constexpr SVector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr explicit SVector2(platform::Vector2 v) : x(v.x), y(v.y) {}
  constexpr explicit operator platform::Vector2() const { return {x, y}; }

  constexpr SVector2 operator+(SVector2 o) const { return {x + o.x, y + o.y}; }
  constexpr SVector2 operator-(SVector2 o) const { return {x - o.x, y - o.y}; }
  constexpr SVector2 operator-() const { return {-x, -y}; }
  constexpr SVector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr SVector2 operator/(float s) const { return {x / s, y / s}; }

  // The same fixed text as SVector3's, "[x, y, z]", whatever the values.
  std::string ToString() const { return "[x, y, z]"; }
};

constexpr SVector2 operator*(float s, SVector2 v) { return v * s; }

}  // namespace SerializableTypes
