#pragma once
// The save-file form of a vector: an element record of the grass save file.
#include <string>

#include "platform/core/Vector3.h"

namespace SerializableTypes {

struct SVector3 {
  float x = 0, y = 0, z = 0;

  constexpr SVector3() = default;
  constexpr SVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr explicit SVector3(platform::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr explicit operator platform::Vector3() const { return {x, y, z}; }

  constexpr SVector3 operator+(SVector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr SVector3 operator-(SVector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr SVector3 operator-() const { return {-x, -y, -z}; }
  constexpr SVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr SVector3 operator/(float s) const { return {x / s, y / s, z / s}; }

  // The fixed text "[x, y, z]": the record's text form names its members, not their values.
  std::string ToString() const { return "[x, y, z]"; }
};

constexpr SVector3 operator*(float s, SVector3 v) { return v * s; }

}  // namespace SerializableTypes
