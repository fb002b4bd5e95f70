#pragma once
// The nearest thing a ray met (Physics::CastRay). `collider` stays valid until that
// collider is destroyed; keep a Ref<Collider> across frames.
#include "platform/core/Vector3.h"

namespace platform {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;   // world space
  Vector3 normal;  // unit surface normal, facing the ray's origin
  float distance = 0;
};

}  // namespace platform
