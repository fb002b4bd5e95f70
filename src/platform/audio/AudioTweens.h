#pragma once
// Tweens of an audio source's pitch and volume (the engine sound rising while cutting).
#include "platform/tween/Tween.h"

namespace platform {

class AudioSource;

class AudioTweens {
 public:
  static TweenHandle Pitch(AudioSource& source, float to, float duration);
  static TweenHandle Volume(AudioSource& source, float to, float duration);
};

}  // namespace platform
