#include "vehicle/SimpleCamFollow.h"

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

void SimpleCamFollow::OnLateUpdate() {
  if (!target) return;
  SceneObject& self = Owner();
  Vector3 goal = target->Position() + CurrentOffset();
  self.SetPosition(Mathf::SmoothDamp(self.Position(), goal, currentVelocity, smoothTime, Time::DeltaTime()));
}
