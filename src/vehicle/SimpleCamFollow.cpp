/*
 * Runs the camera in the late update: ApplyPull() first sets this frame's field of view, then the
 * position is damped toward the target plus CurrentOffset(). SetPull() only changes pullTarget_,
 * which ApplyPull() approaches frame by frame. With no target the camera is not moved, yet the
 * view still widens and narrows.
 */
#include "vehicle/SimpleCamFollow.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "ui/UIManager.h"

using namespace platform;

void SimpleCamFollow::Describe(Fields& f) {
  f.Field("target", target);
  f.Field("smoothTime", smoothTime);
  f.Field("screenCameraPos", screenCameraPos);
  f.Field("screenCollection", screenCollection);
  f.Field("offset", offset);
  f.Field("portraitOffset", portraitOffset);
  f.Field("currentVelocity", currentVelocity);
  f.Field("pullFieldOfView", pullFieldOfView);
  f.Field("pullTime", pullTime);
}

Vector3 SimpleCamFollow::CurrentOffset() const {
  return Screen::Height() > Screen::Width() ? offset + portraitOffset : offset;
}

void SimpleCamFollow::OnStart() {
  Camera* cam = Camera::MainCamera();
  if (!screenCollection || !cam || !UIManager::instance) return;
  // The button's position is in screen pixels; the point sits 5 units in front of the camera.
  Vector3 p = UIManager::instance->GetPosCollection();
  screenCollection->SetPosition(cam->ScreenToWorld(p.x, p.y, p.z + 5));
}

void SimpleCamFollow::ApplyPull() {
  Camera* cam = Owner().Get<Camera>();
  if (!cam) return;
  // A negative baseFov_ means not captured yet. Captured once, both angles stay the fixed base, so
  // the widening never adds to itself.
  if (baseFov_ < 0) {
    baseFov_ = cam->fieldOfView;
    basePortraitFov_ = cam->portraitFieldOfView;
  }
  if (pull_ == pullTarget_ && pull_ == 0) return;
  float step = pullTime > 0 ? Time::DeltaTime() / pullTime : 1.0f;
  // Linear progress, stopped at the target: with pullTime 0.6, a 0.03 s frame moves it by 0.05, so
  // the full change takes 20 frames.
  pull_ = pull_ < pullTarget_ ? std::min(pullTarget_, pull_ + step) : std::max(pullTarget_, pull_ - step);
  // Smoothstep softens both ends: 0.25 gives about 0.156, 0.5 gives 0.5.
  float eased = pull_ * pull_ * (3 - 2 * pull_);
  cam->fieldOfView = baseFov_ + eased * pullFieldOfView;
  if (basePortraitFov_ > 0) cam->portraitFieldOfView = basePortraitFov_ + eased * pullFieldOfView;
}

void SimpleCamFollow::OnLateUpdate() {
  ApplyPull();
  if (!target) return;
  SceneObject& self = Owner();
  Vector3 goal = target->Position() + CurrentOffset();
  self.SetPosition(Mathf::SmoothDamp(self.Position(), goal, currentVelocity, smoothTime, Time::DeltaTime()));
}
