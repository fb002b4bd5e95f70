#pragma once
// A smoothed frames-per-second figure in a text label. F3 shows and hides the label.
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

class ShowFPS : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Text> fpsText;
  // Smoothed frame time in seconds (an exponential average, factor 0.1).
  float deltaTime = 0;

  static constexpr const char* kToggleKey = "f3";

  void Describe(platform::Fields& f) override;

 protected:
  void OnUpdate() override;
};
