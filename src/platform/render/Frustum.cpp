/*
 * Takes six inward-facing, normalised planes from a view-projection matrix and tests boxes against
 * them.
 */
#include "platform/render/Frustum.h"

#include <cmath>

namespace platform {

Frustum Frustum::FromViewProjection(const Matrix4& m) {
  Frustum f;
  // Rows of the matrix combined: left = w + x, right = w - x, and so on.
  for (int p = 0; p < 6; ++p) {
    int axis = p / 2;
    float sign = (p % 2 == 0) ? 1.0f : -1.0f;
    for (int c = 0; c < 4; ++c) f.planes_[p][c] = m.At(3, c) + sign * m.At(axis, c);
    float len = std::sqrt(f.planes_[p][0] * f.planes_[p][0] + f.planes_[p][1] * f.planes_[p][1] +
                          f.planes_[p][2] * f.planes_[p][2]);
    if (len > 0)
      for (float& v : f.planes_[p]) v /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const auto& p : planes_) {
    float d = p[0] * b.center.x + p[1] * b.center.y + p[2] * b.center.z + p[3];
    // The box's reach along the plane's normal: for normal (0.6, 0.8, 0) and extents (1, 2, 5) it
    // is 2.2, so a centre up to 2.2 outside still counts as inside.
    float r = std::abs(p[0]) * b.extents.x + std::abs(p[1]) * b.extents.y + std::abs(p[2]) * b.extents.z;
    if (d + r < 0) return false;
  }
  return true;
}

}  // namespace platform
