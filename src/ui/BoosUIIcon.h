#pragma once
// The HUD panel of the vegetable boosts that are running: one icon per kind, shown while
// a boost of that kind runs. The panel slides in from the left edge with the first boost
// and out again when none is left; it is placed so that an anchored x of -startWidth
// puts it off-screen.
#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"
#include "vehicle/BoostType.h"

class BoosUIIcon : public platform::Behaviour {
 public:
  platform::Ref<platform::SceneObject> carrotBoost;
  platform::Ref<platform::SceneObject> unionBoost;
  platform::Ref<platform::SceneObject> radishBoost;
  int countActive = 0;
  platform::Ref<platform::ui::Rect> rectTransform;
  float startWidth = 0;

  // A boost of `type` begins (show) or ends. Kinds are not counted on their own: the
  // first of two boosts alike to end hides their icon.
  void ShowBoostIcon(bool show, BoostType type);

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;

 private:
  void Slide(float x);
};
