/*
 * Makes clips, each numbered from an atomic counter, so clips built on different threads never
 * share an id.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <cassert>

namespace platform {

namespace {
std::atomic<uint64_t> gNextId{1};
}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(gNextId++) {
  assert(sampleRate_ > 0);
}

}  // namespace platform
