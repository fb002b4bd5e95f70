#pragma once
// Axis-aligned box given by centre and extents (half sizes), in some object's space.
#include <algorithm>
#include <cmath>

#include "platform/core/Matrix4.h"
#include "platform/core/Vector3.h"

namespace platform {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
  static constexpr Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr bool operator==(const Bounds&) const = default;

  // Grows the box to hold `p`.
  void Encapsulate(Vector3 p) {
    Vector3 lo = Min(), hi = Max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    *this = FromMinMax(lo, hi);
  }
  bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // The axis-aligned box around this box carried through an affine matrix.
  Bounds Transformed(const Matrix4& m) const {
    Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
      float s = std::abs(m.At(row, 0)) * extents.x + std::abs(m.At(row, 1)) * extents.y +
                std::abs(m.At(row, 2)) * extents.z;
      (row == 0 ? e.x : row == 1 ? e.y : e.z) = s;
    }
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
  }
  // Squared distance from `p` to the nearest point of the box (0 inside).
  float SqrDistance(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    float dz = std::max({lo.z - p.z, 0.0f, p.z - hi.z});
    return dx * dx + dy * dy + dz * dz;
  }
};

}  // namespace platform
