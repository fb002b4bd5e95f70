#pragma once
// The main camera's follow: after everything else has moved in a frame, the camera glides
// toward the target's position plus `offset` with smoothing, so it lags behind the
// vehicle's moves. It never turns the camera. It also holds the two points that found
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
  platform::Vector3 currentVelocity;

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnLateUpdate() override;
};
