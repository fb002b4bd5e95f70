/*
 * Sizes the sphere by its largest scale axis, ignoring signs: radius 0.5 under scale (1, -3, 2)
 * gives 1.5, never a negative radius.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

ColliderShape SphereCollider::ScaledShape(Vector3 s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.radius = std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return shape;
}

void SphereCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("radius", radius);
}

}  // namespace platform
