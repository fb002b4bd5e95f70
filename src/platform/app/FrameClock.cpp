/*
 * Turns successive clock readings into clamped frame times, repeating the previous one after a
 * hold.
 */
#include "platform/app/FrameClock.h"

#include <algorithm>

namespace platform {

float FrameClock::Tick(double now) {
  const float dt = held_ ? lastDelta_ : std::clamp(static_cast<float>(now - last_), 0.0f, 0.1f);
  held_ = false;
  // Moves on even after a hold, so the pause never counts towards a later frame.
  last_ = now;
  lastDelta_ = dt;
  return dt;
}

}  // namespace platform
