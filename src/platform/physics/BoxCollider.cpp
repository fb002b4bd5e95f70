/*
 * Scales a box collider into half extents and describes its size field.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace platform {

ColliderShape BoxCollider::ScaledShape(Vector3 s) const {
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  // A size of 2 scaled by -3 gives 3, not -3.
  shape.halfExtents = {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f};
  return shape;
}

void BoxCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("size", size);
}

}  // namespace platform
