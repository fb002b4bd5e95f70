#pragma once
// What a tween does to its target at a point of its course: reading the start value,
// writing interpolated values, and the offsets of punch and shake. Internal.
#include "platform/tween/TweenRecord.h"

namespace platform {

class Object;

class TweenMotion {
 public:
  // Reads the start value from the target (when the delay ends).
  static void Capture(TweenRecord& r, Object& target);
  // Applies the value at fraction t (0..1) of the loop numbered `loop` (0-based).
  static void ApplyAt(TweenRecord& r, Object& target, float t, int loop);
};

}  // namespace platform
