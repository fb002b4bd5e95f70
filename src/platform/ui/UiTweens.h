#pragma once
// Tweens of UI values (see platform/tween/Tween.h for the options of the handle).
#include "platform/tween/Tween.h"

namespace platform::ui {

class Image;
class Rect;
class Slider;

class UiTweens {
 public:
  static TweenHandle Fade(Image& image, float alpha, float duration);
  static TweenHandle Color(Image& image, platform::Color to, float duration);
  // The slider's value, clamped to its range at every step.
  static TweenHandle Value(Slider& slider, float to, float duration);
  static TweenHandle AnchoredX(Rect& rect, float to, float duration);
};

}  // namespace platform::ui
