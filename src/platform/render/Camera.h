#pragma once
// A perspective camera looking along its object's forward axis (+z), up along its up axis.
// Every enabled camera draws, in order of `depth` (lower first), into its viewport: a
// rectangle of the screen in 0..1 units from the bottom left. A camera with `clearSky`
// off draws over what the cameras before it drew (only depth is cleared).
//
// Coordinates:
//   screen:   pixels of the whole screen, origin at the TOP left, y down (as
//             Input::PointerPosition); z (where taken or given) is depth.
//   viewport: this camera's viewport in 0..1, origin at the BOTTOM left, y up.
//   depth:    world units in front of the camera along its forward axis.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Ray.h"

namespace platform {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees (see keepWidthInPortrait)
  // On a screen taller than wide, widen the vertical angle so the view keeps the width a
  // square screen would show: a phone held upright sees the field around the vehicle,
  // not a slit of it. Landscape screens always use fieldOfView as it stands.
  bool keepWidthInPortrait = false;
  // The vertical angle on a screen taller than wide, in place of the widened one; 0 leaves
  // it to keepWidthInPortrait. A follow camera framing a vehicle wants less sky above it
  // than a square screen's width gives.
  float portraitFieldOfView = 0;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool isMain = false;
  float depth = 0;
  Vector2 viewportPosition{0, 0};
  Vector2 viewportSize{1, 1};
  bool clearSky = true;
  // An object whose SunLight and Atmosphere light what this camera draws, on or off (keep
  // them off, so they never light the rest of the scene); null: the scene's light. A room
  // filmed by a camera of its own keeps its own light whatever the level's.
  Ref<SceneObject> lighting;

  // The camera marked main, enabled or not (preferring an active and enabled one when
  // several are marked); null when none is.
  static Camera* MainCamera();

  // The viewport in screen pixels: x, y from the bottom left (GL's convention), width, height.
  struct PixelRect {
    int x = 0, y = 0, width = 1, height = 1;
  };
  PixelRect GetPixelRect() const;
  float Aspect() const;
  // The vertical angle in degrees the camera draws with on its current viewport.
  float VerticalFieldOfView() const;
  // World to view space (right-handed, looking down -z) and view to clip space.
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;

  Vector3 ViewportToWorld(float x, float y, float depth) const;
  Vector3 ViewportToWorld(Vector3 v) const { return ViewportToWorld(v.x, v.y, v.z); }
  Vector3 ScreenToWorld(float x, float y, float depth) const;
  Vector3 ScreenToWorld(Vector3 s) const { return ScreenToWorld(s.x, s.y, s.z); }
  // (x, y, depth); depth is negative for points behind the camera.
  Vector3 WorldToViewport(Vector3 world) const;
  Vector3 WorldToScreen(Vector3 world) const;
  Vector3 ScreenToViewport(Vector3 screen) const;
  Vector3 ViewportToScreen(Vector3 viewport) const;
  // From the near plane through the point, unit direction.
  Ray ViewportRay(float x, float y) const;
  Ray ScreenRay(float x, float y) const;

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Matrix4 CameraToWorld() const;  // unscaled placement
};

}  // namespace platform
