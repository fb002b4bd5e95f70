#pragma once
// The first-start hint over the stick: a finger that drags from the stick's rest point,
// and a caption ("Drag to drive"). It shows until the player has driven once, remembered
// in the preference store, and then fades out; later starts never show it.
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

class DriveHint : public platform::Behaviour {
 public:
  // 1 once the player has driven.
  static constexpr std::string_view kDrivenKey = "Hint_Driven";

  platform::Ref<platform::ui::Joystick> joystick;
  // Moves along the drag it shows.
  platform::Ref<platform::ui::Rect> finger;
  // Everything that fades.
  std::vector<platform::Ref<platform::ui::Image>> images;
  std::vector<platform::Ref<platform::ui::Text>> texts;
  // The drag shown: from the finger's place by this much (UI units), once per period.
  platform::Vector2 drag{70, 70};
  float period = 1.6f;
  float fadeSeconds = 0.6f;

  // The stick is deflected this far (of a full push) before it counts as driving.
  static constexpr float kDriveThreshold = 0.3f;

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetAlpha(float alpha);
  std::vector<float> imageAlpha_, textAlpha_;  // as authored, scaled by the fade
  platform::Vector2 fingerStart_;
  float clock_ = 0;
  float fade_ = 1;       // 1 shown, 0 gone
  bool fading_ = false;
};
