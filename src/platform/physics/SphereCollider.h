#pragma once
// A sphere collider. A non-uniform scale takes its largest axis (the sphere stays round).
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  void Describe(Fields& f) override;
};

}  // namespace platform
