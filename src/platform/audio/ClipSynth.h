#pragma once
// The game's sounds, synthesized instead of loaded: no binary assets ship with it. Loops
// repeat seamlessly (whole numbers of periods, filters run round the loop); one-shots open
// with a soft attack and close on silence, so nothing clicks.
#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace platform {

class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;
  // The names Make() knows, in a fixed order.
  static std::span<const std::string_view> Names();
  // The clip of that name, newly synthesized; null for an unknown name.
  static std::shared_ptr<AudioClip> Make(std::string_view name);
  // Whether the named clip is meant to loop.
  static bool IsLoop(std::string_view name);
};

}  // namespace platform
