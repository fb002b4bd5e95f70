/*
 * Builds a clip once, giving it a process-wide id and its measured peak.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cassert>

namespace platform {

namespace {
std::atomic<uint64_t> gNextId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(gNextId++) {
  assert(sampleRate_ > 0);
  int loudest = 0;
  for (int16_t s : samples_) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  // A sample of -32768 gives 32768 / 32767, just above 1, hence the cap.
  peak_ = std::min(1.0f, static_cast<float>(loudest) / 32767.0f);
}

}  // namespace platform
