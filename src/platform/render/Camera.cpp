/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and picks the main camera. Projection and conversions rest on GetPixelRect, which
 * reads the screen size on each call: its aspect decides the vertical angle, and both scale the
 * picture. Nothing is cached, so a resized screen or changed field takes effect at the next call.
 * Screen conversions go through viewport space, which is where y flips.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

namespace {
float TanHalfFov(float fovDeg) {
  float f = std::clamp(fovDeg, 1.0f, 179.0f);
  // Dividing by 360 halves the angle and turns it into radians at once: 90 degrees gives tan(45
  // degrees) = 1.
  return std::tan(f * std::numbers::pi_v<float> / 360.0f);
}
}  // namespace

Camera* Camera::MainCamera() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  Camera* marked = nullptr;
  // Returns true to end the search at the first active marked camera; until then the first
  // inactive one is kept as the fallback.
  auto consider = [&marked](Camera* c) {
    if (!c->isMain || c->IsBeingDestroyed() || c->Owner().IsBeingDestroyed()) return false;
    if (c->IsActiveAndEnabled()) {
      marked = c;
      return true;
    }
    if (!marked) marked = c;
    return false;
  };
  if (auto* r = RenderRegistry::Of(*w)) {
    for (Camera* c : r->Cameras())
      if (consider(c)) break;
  } else {
    for (Camera* c : w->FindAll<Camera>(true))
      if (consider(c)) break;
  }
  return marked;
}

Camera::PixelRect Camera::GetPixelRect() const {
  int sw = Screen::Width(), sh = Screen::Height();
  float x0 = std::clamp(viewportPosition.x, 0.0f, 1.0f), y0 = std::clamp(viewportPosition.y, 0.0f, 1.0f);
  float x1 = std::clamp(viewportPosition.x + viewportSize.x, 0.0f, 1.0f);
  float y1 = std::clamp(viewportPosition.y + viewportSize.y, 0.0f, 1.0f);
  PixelRect r;
  r.x = static_cast<int>(std::lround(x0 * sw));
  r.y = static_cast<int>(std::lround(y0 * sh));
  // The size is the difference of two rounded edges, so viewports that meet leave no gap or
  // overlap: on 101 pixels, halves cover 0 to 51 and 51 to 101. At least one pixel keeps Aspect
  // from dividing by zero.
  r.width = std::max(1, static_cast<int>(std::lround(x1 * sw)) - r.x);
  r.height = std::max(1, static_cast<int>(std::lround(y1 * sh)) - r.y);
  return r;
}

float Camera::Aspect() const {
  PixelRect r = GetPixelRect();
  return static_cast<float>(r.width) / static_cast<float>(r.height);
}

float Camera::VerticalFieldOfView() const {
  float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  float aspect = Aspect();
  if (aspect >= 1) return fov;
  if (portraitFieldOfView > 0) return std::clamp(portraitFieldOfView, 1.0f, 179.0f);
  if (!keepWidthInPortrait) return fov;
  // Dividing by the aspect makes the horizontal half angle equal to half of fov: 60 degrees at
  // aspect 0.5 becomes about 98 degrees vertically.
  float half = std::atan(TanHalfFov(fov) / aspect);
  return std::clamp(half * 360.0f / std::numbers::pi_v<float>, 1.0f, 179.0f);
}

Matrix4 Camera::CameraToWorld() const {
  return Matrix4::TRS(Owner().Position(), Owner().Rotation(), Vector3::One());
}

Matrix4 Camera::ViewMatrix() const {
  // The object looks along +z; view space looks along -z.
  return Matrix4::Scale({1, 1, -1}) * CameraToWorld().Inverse();
}

Matrix4 Camera::ProjectionMatrix() const {
  float nearZ = std::max(nearClip, 1e-4f);
  // Far must stay beyond near, or the projection's depth range would be empty.
  float farZ = std::max(farClip, nearZ * 1.001f);
  return Matrix4::Perspective(VerticalFieldOfView(), Aspect(), nearZ, farZ);
}

Vector3 Camera::ViewportToWorld(float x, float y, float d) const {
  float t = TanHalfFov(VerticalFieldOfView());
  Vector3 local{(2 * x - 1) * t * Aspect() * d, (2 * y - 1) * t * d, d};
  return CameraToWorld().MultiplyPoint3x4(local);
}

Vector3 Camera::WorldToViewport(Vector3 world) const {
  // The placement is rigid, so its inverse is the turn back about the camera's position:
  // no general 4x4 inverse for every world label and item on every frame.
  Vector3 local = Owner().Rotation().Inverse() * (world - Owner().Position());
  float t = TanHalfFov(VerticalFieldOfView());
  float d = local.z;
  // Keeps the division finite for points level with the camera, on whichever side they lie. The
  // returned z is the untouched depth; when it is negative, x and y come out mirrored, so check it
  // before using them.
  if (std::abs(d) < 1e-7f) d = d < 0 ? -1e-7f : 1e-7f;
  return {0.5f + 0.5f * local.x / (d * t * Aspect()), 0.5f + 0.5f * local.y / (d * t), local.z};
}

Vector3 Camera::ScreenToViewport(Vector3 s) const {
  PixelRect r = GetPixelRect();
  float fromBottom = static_cast<float>(Screen::Height()) - s.y;
  return {(s.x - r.x) / r.width, (fromBottom - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreen(Vector3 v) const {
  PixelRect r = GetPixelRect();
  float fromBottom = r.y + v.y * r.height;
  return {r.x + v.x * r.width, static_cast<float>(Screen::Height()) - fromBottom, v.z};
}

Vector3 Camera::ScreenToWorld(float x, float y, float d) const {
  Vector3 v = ScreenToViewport({x, y, d});
  return ViewportToWorld(v.x, v.y, d);
}

Vector3 Camera::WorldToScreen(Vector3 world) const { return ViewportToScreen(WorldToViewport(world)); }

Ray Camera::ViewportRay(float x, float y) const {
  Vector3 nearPoint = ViewportToWorld(x, y, nearClip);
  // The two points are one unit of depth apart, so their difference has a direction even with
  // nearClip at 0.
  Vector3 farPoint = ViewportToWorld(x, y, nearClip + 1);
  return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenRay(float x, float y) const {
  Vector3 v = ScreenToViewport({x, y, 0});
  return ViewportRay(v.x, v.y);
}

void Camera::Describe(Fields& f) {
  f.Field("fieldOfView", fieldOfView);
  f.Field("keepWidthInPortrait", keepWidthInPortrait);
  f.Field("portraitFieldOfView", portraitFieldOfView);
  f.Field("nearClip", nearClip);
  f.Field("farClip", farClip);
  f.Field("isMain", isMain);
  f.Field("depth", depth);
  f.Field("viewportPosition", viewportPosition);
  f.Field("viewportSize", viewportSize);
  f.Field("clearSky", clearSky);
  f.Field("lighting", lighting);
}

// Registered from creation to destruction, not by enabling, so MainCamera can also find a disabled
// camera.
void Camera::OnCreate() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Add(this);
}

void Camera::OnDestroy() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Remove(this);
}

}  // namespace platform
