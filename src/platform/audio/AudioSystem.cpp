/*
 * Drives the sources that have joined and scales their gain so that the summed peaks keep to a
 * headroom. On an unpaused frame OnAnimate takes the listener from the main camera, recounts the
 * load and sets the master gain, and then lets each source Advance, which reads the pan and gain
 * just set. Between frames a starting voice goes through Admit, which can lower the gain at once.
 * Sources are held by plain pointer: Leave takes one off the list, and the destructor clears their
 * pointers back.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/core/SceneObject.h"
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

float AudioSystem::Heard(float volume) const { return muted_ ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * master_; }

// With a right vector of (1, 0, 0), a sound at offset (3, 0, 4) is 5 away and gets 0.7 * 3 / 5 =
// 0.42. A distance near zero returns 0 before the division.
float AudioSystem::PanAt(const Vector3& world) const {
  if (!hasListener_) return 0;
  Vector3 to = world - listener_;
  float distance = to.Magnitude();
  if (distance < 1e-3f) return 0;
  return kStereoWidth * std::clamp(Vector3::Dot(to, listenerRight_) / distance, -1.0f, 1.0f);
}

float AudioSystem::Load() const {
  if (muted_) return 0;
  float load = 0;
  for (const AudioSource* s : sources_) {
    auto add = [&](const AudioSource::Voice& v) {
      if (v.active && v.clip) load += std::clamp(s->volume_ * v.volumeScale, 0.0f, 1.0f) * v.clip->Peak();
    };
    add(s->main_);
    for (const auto& v : s->oneShots_) add(v);
  }
  return load;
}

// A load of 0.6 plus a voice of 0.6 makes 1.2, so a gain of 1 falls to 0.9 / 1.2 = 0.75. Voices
// that end are not subtracted at once; OnAnimate recounts them.
void AudioSystem::Admit(float peakGain) {
  load_ += peakGain;
  if (load_ * master_ <= kHeadroom) return;
  master_ = kHeadroom / load_;
  Remix();
}

void AudioSystem::Remix() {
  for (AudioSource* s : sources_) s->Resend();
}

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
        // The position was kept while the device voice was dropped; a sound started during the
        // pause still has position 0 and begins at its start.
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
  if (Camera* cam = Camera::MainCamera(); cam && !cam->IsBeingDestroyed()) {
    hasListener_ = true;
    listener_ = cam->Owner().Position();
    listenerRight_ = cam->Owner().Right();
  } else {
    hasListener_ = false;
  }
  // Down at once to what the voices need, back up slowly: no pumping on every coin.
  load_ = Load();
  // A load of 1.8 gives a target of 0.5; once the load is gone, frames of 0.02 s raise the gain by
  // 0.03 each.
  float target = load_ > kHeadroom ? kHeadroom / load_ : 1.0f;
  master_ = target < master_ ? target : std::min(target, master_ + kRelease * dt);
  for (AudioSource* s : sources_) s->Advance(dt, frame);
}

}  // namespace platform
