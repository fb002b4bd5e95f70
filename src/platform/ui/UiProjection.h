#pragma once
// World to screen for world-space UI (labels over objects), through the main camera.
#include <optional>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {
class Camera;
}

namespace platform::ui {

struct ScreenPoint {
  Vector2 position;      // pixels, origin top left
  float depth = 0;       // world units in front of the camera
  float pixelsPerUnit = 0;  // screen pixels per world unit at that depth
};

class UiProjection {
 public:
  // Empty without a main camera or for points not in front of it. With `camera`, through
  // that camera instead (a room filmed by a camera of its own), while it films.
  static std::optional<ScreenPoint> WorldToScreen(Vector3 world, const Camera* camera = nullptr);
};

}  // namespace platform::ui
