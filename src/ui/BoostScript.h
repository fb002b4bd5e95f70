#pragma once
// The boost banner: three images that flash in and fade out, one after the other, each
// time the banner's object is activated (about 2.2 s), after which it hides itself. The
// images are expected fully transparent while the banner rests.
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"

class BoostScript : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Image> first;
  platform::Ref<platform::ui::Image> second;
  platform::Ref<platform::ui::Image> three;

  void Describe(platform::Fields& f) override;

 protected:
  void OnEnable() override;
};
