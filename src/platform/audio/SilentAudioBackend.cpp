/*
 * Plays nothing; hands out increasing voice handles, skipping 0 on wraparound.
 */
#include "platform/audio/SilentAudioBackend.h"

namespace platform {

uint32_t SilentAudioBackend::Start(const AudioClip&, bool, float, float, float) {
  if (++next_ == 0) next_ = 1;
  return next_;
}

}  // namespace platform
