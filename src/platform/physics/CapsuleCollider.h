#pragma once
// A capsule collider: a cylinder with half-sphere caps along `direction` of the object's
// local axes (y by default). `height` runs end to end, caps included; a height below
// 2 * radius makes a sphere. The scale along the axis stretches the height, the larger
// of the other two scales the radius.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  float radius = 0.5f;
  float height = 2.0f;
  Direction direction = Direction::Y;

  ColliderShape ScaledShape(Vector3 lossyScale) const override;
  void Describe(Fields& f) override;

  // The capsule rule above, shared with the character body.
  static ColliderShape ScaledCapsule(float radius, float height, int axis, Vector3 lossyScale);
};

}  // namespace platform
