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

float AudioSystem::Heard(float volume) const { return muted_ ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // The device drops its voices rather than holding them: a paused device voice of a
  // one-shot would otherwise be lost to the device's own end-of-clip bookkeeping.
  for (AudioSource* s : sources_) {
    auto each = [&](AudioSource::Voice& v, bool loop) {
      if (!v.active) return;
      if (paused) {
        if (v.handle) backend_->Stop(v.handle);
        v.handle = 0;
      } else {
        v.handle = backend_->Start(*v.clip, loop, v.sentPitch, v.sentGain, static_cast<float>(v.position));
      }
    };
    each(s->main_, s->loop_);
    for (auto& v : s->oneShots_) each(v, false);
  }
}

void AudioSystem::Join(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Leave(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::OnAnimate(float) {
  if (paused_) return;
  const float dt = Time::UnscaledDeltaTime();
  const uint64_t frame = Time::FrameCount();
  for (AudioSource* s : sources_) s->Advance(dt, frame);
}

}  // namespace platform
