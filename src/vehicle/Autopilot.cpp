#include "vehicle/Autopilot.h"

#include "grass/GrassDrawer.h"
#include "platform/core/Application.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace platform;

void Autopilot::Describe(Fields& f) {
  f.Field("joystick", joystick);
  f.Field("arriveDistance", arriveDistance);
  f.Field("retargetSeconds", retargetSeconds);
  f.Field("samples", samples);
}

void Autopilot::OnStart() {
  if (Application::HasGameFlag(kFlag)) engaged_ = true;
  // On a vehicle placed from a template the level's joystick cannot be named.
  if (!joystick) joystick = GetWorld().FindFirst<ui::Joystick>();
}

const std::vector<Ref<GrassDrawer>>& Autopilot::GrassFields() {
  bool anyLeft = false;
  for (const auto& f : fields_) anyLeft |= static_cast<bool>(f);
  if (!anyLeft) {
    fields_.clear();
    for (GrassDrawer* field : GetWorld().FindAll<GrassDrawer>(true)) fields_.emplace_back(*field);
  }
  return fields_;
}

bool Autopilot::ChooseTarget() {
  Vector3 here = Owner().Position();
  float best = 1e30f;
  hasTarget_ = false;
  for (const Ref<GrassDrawer>& ref : GrassFields()) {
    GrassDrawer* field = ref.Get();
    // What a scene-wide search of active fields would have found, in the same order.
    if (!field || !field->Owner().ActiveInHierarchy() || field->IsBeingDestroyed()) continue;
    if (field->number == 0) continue;
    for (int i = 0; i < samples; ++i) {
      auto p = field->GetRandomPos();
      if (!p) break;
      float d = (Vector3(p->x, 0, p->z) - Vector3(here.x, 0, here.z)).SqrMagnitude();
      if (d < best) {
        best = d;
        target_ = *p;
        hasTarget_ = true;
      }
    }
  }
  sinceChoice_ = 0;
  return hasTarget_;
}

void Autopilot::OnUpdate() {
  if (!engaged_ || !joystick) return;
  sinceChoice_ += Time::DeltaTime();
  Vector3 here = Owner().Position();
  Vector3 to = Vector3(target_.x - here.x, 0, target_.z - here.z);
  if (!hasTarget_ || to.Magnitude() < arriveDistance || sinceChoice_ > retargetSeconds) {
    if (!ChooseTarget()) {
      joystick->Release();
      return;
    }
    to = Vector3(target_.x - here.x, 0, target_.z - here.z);
  }
  Vector3 d = to.Normalized();
  joystick->Hold({d.x, d.z});
}
