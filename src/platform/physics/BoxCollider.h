#pragma once
// A box collider: `size` is the full edge length along the object's local axes.
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::One();

  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  void Describe(Fields& f) override;
};

}  // namespace platform
