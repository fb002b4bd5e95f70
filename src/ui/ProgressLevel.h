#pragma once
// The level progress bar with its three stars: the bar fills as grass is cut, and a star
// appears (with a punch of its holder) at 45 %, 71 % and 100 %, at most one per update.
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

class ProgressLevel : public platform::Behaviour {
 public:
  // Hides the stars, sets the bar's maximum and thresholds, empties the bar.
  void SetupSlider(int maxValue);
  // `value` is the amount still to do.
  void UpdateSlider(int value);
  // How many of the three stars are shown now.
  int StarsShown() const { return int{endStar1} + int{endStar2} + int{endStar3}; }

  void Describe(platform::Fields& f) override;

 private:
  platform::Ref<platform::ui::Slider> levelProgress;
  platform::Ref<platform::ui::Image> star1;
  platform::Ref<platform::ui::Image> star2;
  platform::Ref<platform::ui::Image> star3;
  float persent45 = 0;
  float persent70 = 0;
  bool endStar1 = false;
  bool endStar2 = false;
  bool endStar3 = false;
};
