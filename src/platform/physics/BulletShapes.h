#pragma once
// Private to platform/physics: the Bullet shape for a collider's volume, centred on the
// collider's own origin.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/ColliderShape.h"

namespace platform {

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);

}  // namespace platform
