#pragma once
// The six planes of a camera's view volume, for culling boxes.
#include "platform/core/Matrix4.h"
#include "platform/render/Bounds.h"

namespace platform {

class Frustum {
 public:
  // Planes of a GL clip-space projection (`viewProj` maps world to clip space).
  static Frustum FromViewProjection(const Matrix4& viewProj);
  // False only when the box lies wholly outside one plane (may keep some boxes that are
  // outside near a corner; never drops a visible one).
  bool Intersects(const Bounds& worldBox) const;

 private:
  float planes_[6][4] = {};  // a x + b y + c z + d >= 0 inside
};

}  // namespace platform
