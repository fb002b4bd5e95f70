/*
 * Turns the amount still to do into a filled bar and reveals stars as it passes their thresholds.
 * SetupSlider must run first in each level: it sets the maximum and thresholds UpdateSlider
 * compares with, and clears the flags that keep a star from being revealed twice.
 */
#include "ui/ProgressLevel.h"

#include "platform/tween/Tween.h"

using namespace platform;

namespace {

void Hide(const Ref<ui::Image>& star) {
  if (star) star->Owner().SetActive(false);
}

// Shows the star and punches its holder.
void Reveal(ui::Image& star) {
  SceneObject& o = star.Owner();
  o.SetActive(true);
  // A star without a parent is punched itself.
  SceneObject& holder = o.Parent() ? *o.Parent() : o;
  Tween::PunchScale(holder, {0.2f, 0.2f, 0.2f}, 0.5f, 1, 1);
}

}  // namespace

void ProgressLevel::Describe(platform::Fields& f) {
  f.Field("levelProgress", levelProgress);
  f.Field("star1", star1);
  f.Field("star2", star2);
  f.Field("star3", star3);
}

void ProgressLevel::SetupSlider(int maxValue) {
  Hide(star1);
  Hide(star2);
  Hide(star3);
  if (levelProgress) levelProgress->SetMaxValue(static_cast<float>(maxValue));
  // For a maximum of 200 the thresholds are 90 and 142.
  persent45 = static_cast<float>(maxValue) * 0.45f;
  persent70 = static_cast<float>(maxValue) * 0.71f;
  if (levelProgress) levelProgress->SetValue(0);
  endStar1 = endStar2 = endStar3 = false;
}

void ProgressLevel::UpdateSlider(int value) {
  if (!levelProgress) return;
  ui::Slider& bar = *levelProgress;
  // With 60 of 200 left the bar stands at 140, past 90 but short of 142, so only the first star is
  // due.
  bar.SetValue(bar.MaxValue() - static_cast<float>(value));
  float v = bar.Value();
  // At most one star per call, the highest due first; the rest follow on later calls.
  Ref<ui::Image>* chosen = nullptr;
  bool* shown = nullptr;
  if (v >= bar.MaxValue() && !endStar3) {
    chosen = &star3;
    shown = &endStar3;
  } else if (v >= persent70 && !endStar2) {
    chosen = &star2;
    shown = &endStar2;
  } else if (v >= persent45 && !endStar1) {
    chosen = &star1;
    shown = &endStar1;
  } else {
    return;
  }
  // The flag is set even when the star is unset; otherwise that star would be chosen on every call
  // and block the lower ones.
  if (*chosen) Reveal(**chosen);
  *shown = true;
}
