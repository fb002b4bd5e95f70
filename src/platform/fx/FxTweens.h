#pragma once
// Tweens of effect values: an animator's playback speed (blades slowing and spinning up).
#include "platform/tween/Tween.h"

namespace platform {

class Animator;

class FxTweens {
 public:
  static TweenHandle Speed(Animator& animator, float to, float duration);
};

}  // namespace platform
