/*
 * Computes a capsule's size in world units from its radius, height, axis and the object's scale,
 * and lists the fields for Describe.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

ColliderShape CapsuleCollider::ScaledCapsule(float radius, float height, int axis, Vector3 s) {
  axis = std::clamp(axis, 0, 2);
  float scale[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = axis;
  // With axis 1 the modulo picks z and x, so scale (2, 3, 1) turns radius 0.5 into 1.
  shape.radius = std::abs(radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  // The floor uses the scaled radius: height 1 with radius 1 becomes 2.
  shape.height = std::max(std::abs(height) * scale[axis], 2 * shape.radius);
  return shape;
}

ColliderShape CapsuleCollider::ScaledShape(Vector3 s) const {
  return ScaledCapsule(radius, height, static_cast<int>(direction), s);
}

void CapsuleCollider::Describe(Fields& f) {
  static constexpr std::array<EnumName, 3> kDirections{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
  Collider::Describe(f);
  f.Field("radius", radius);
  f.Field("height", height);
  f.Field("direction", direction, kDirections);
}

}  // namespace platform
