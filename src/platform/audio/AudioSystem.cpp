#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->system_ = nullptr;
}

AudioSystem* AudioSystem::Of(World& world) { return world.System<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Handles of the old backend mean nothing to the new one.
  for (AudioSource* s : sources_) {
    s->main_.handle = 0;
    for (auto& v : s->oneShots_) v.handle = 0;
  }
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::Join(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Leave(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::OnAnimate(float) {
  const float dt = Time::UnscaledDeltaTime();
  const uint64_t frame = Time::FrameCount();
  for (AudioSource* s : sources_) s->Advance(dt, frame);
}

}  // namespace platform
