#include "platform/ui/UiProjection.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace platform::ui {

std::optional<ScreenPoint> UiProjection::WorldToScreen(Vector3 world, const Camera* camera) {
  // Only a main camera that is filming shows the world: while another camera has the
  // screen (a room of its own, say), the world's labels are not on it.
  const Camera* cam = camera ? camera : Camera::MainCamera();
  if (!cam || !cam->IsActiveAndEnabled()) return std::nullopt;
  Vector3 s = cam->WorldToScreen(world);
  if (s.z <= cam->nearClip) return std::nullopt;
  // One world unit along the camera's up axis at the point's depth, on the screen.
  Vector3 up = cam->WorldToScreen(world + cam->Owner().Up());
  float ppu = (Vector2{up.x, up.y} - Vector2{s.x, s.y}).Magnitude();
  return ScreenPoint{{s.x, s.y}, s.z, ppu};
}

}  // namespace platform::ui
