#include "platform/physics/BulletShapes.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"

namespace platform {

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      // Bullet rounds the corners by a margin it keeps below a tenth of the smallest side.
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule: {
      float cylinder = std::max(s.height - 2 * s.radius, 0.0f);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
      return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
  }
  return std::make_unique<btSphereShape>(s.radius);
}

}  // namespace platform
