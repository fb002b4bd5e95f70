/*
 * Builds tweens from a getter, a setter and an end value handed to Tween::To. The lambdas hold the
 * component by reference, so they must not run once it is gone.
 */
#include "platform/ui/UiTweens.h"

#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Slider.h"

namespace platform::ui {

TweenHandle UiTweens::Fade(Image& image, float alpha, float duration) {
  return Tween::To(
      image, [&image] { return image.Alpha(); }, [&image](float a) { image.SetAlpha(a); }, alpha, duration);
}

// `platform::Color` is spelled out because plain `Color` names this method here.
TweenHandle UiTweens::Color(Image& image, platform::Color to, float duration) {
  return Tween::To(
      image, [&image] { return image.GetColor(); }, [&image](platform::Color c) { image.SetColor(c); }, to, duration);
}

TweenHandle UiTweens::Value(Slider& slider, float to, float duration) {
  return Tween::To(
      slider, [&slider] { return slider.Value(); }, [&slider](float v) { slider.SetValue(v); }, to, duration);
}

// Writes x alone, in UI units, leaving y free to change meanwhile.
TweenHandle UiTweens::AnchoredX(Rect& rect, float to, float duration) {
  return Tween::To(
      rect, [&rect] { return rect.anchoredPosition.x; }, [&rect](float x) { rect.anchoredPosition.x = x; }, to,
      duration);
}

}  // namespace platform::ui
