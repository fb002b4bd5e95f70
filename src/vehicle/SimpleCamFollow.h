#pragma once
// The main camera's follow: after everything else has moved in a frame, the camera glides
// toward the target's position plus `offset` with smoothing, so it lags behind the
// vehicle's moves (from a little higher on an upright screen). It never turns the camera. It also holds the two points that found
// items fly to, and puts one of them in front of the screen's collection button.
#include "platform/core/Behaviour.h"

class SimpleCamFollow : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> target;
  float smoothTime = 5;
  platform::Ref<platform::SceneObject> screenCameraPos;
  platform::Ref<platform::SceneObject> screenCollection;
  // Written by the upgrade station for its close-up; the camera glides to a new offset.
  platform::Vector3 offset;
  // Added to offset while the screen is taller than wide: an upright phone sees the vehicle
  // from a little higher, with the field ahead of it filling the tall screen.
  platform::Vector3 portraitOffset;
  platform::Vector3 currentVelocity;
  // The speed cue of car mode: the view widens by this many degrees, easing in and out
  // over pullTime seconds.
  float pullFieldOfView = 0;
  float pullTime = 0.6f;

  // Car mode on or off: the view eases out to the wider angle and back.
  void SetPull(bool on) { pullTarget_ = on ? 1.0f : 0.0f; }
  float Pull() const { return pull_; }

  void Describe(platform::Fields& f) override;
  // Where the camera settles relative to the target on the current screen.
  platform::Vector3 CurrentOffset() const;

 protected:
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void ApplyPull();
  float pull_ = 0, pullTarget_ = 0;
  float baseFov_ = -1, basePortraitFov_ = 0;  // the camera's angles without the pull
};
