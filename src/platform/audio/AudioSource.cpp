/*
 * Keeps the playback state of one emitter's voices in game time and mirrors it to the device
 * through the AudioSystem. Play and PlayOnce pass through CanPlay, which makes sure the source has
 * joined the system, before StartVoice fills a Voice and starts it on the backend. From then on
 * the system calls Advance, which moves positions on, ends finished voices and sends changed
 * settings. The position kept here, not the device, decides when a voice ends. StartVoice uses
 * system_ unchecked, so CanPlay must come first.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Beyond this the device cannot follow anyway; the model stays in step with what is heard.
constexpr float kMaxPitch = 8.0f;
}  // namespace

void AudioSource::Describe(Fields& f) {
  f.Field("clip", clip_);
  f.Field("loop", loop_);
  f.Field("playOnAwake", playOnAwake_);
  f.Field("pitch", pitch_);
  f.Field("volume", volume_);
  f.Field("spatial", spatial_);
}

// Pitch 12 reads as 8 and -1 as 0; at 0 the position stands still, so a voice stays active without
// reaching its end.
float AudioSource::EffectivePitch() const { return std::clamp(pitch_, 0.0f, kMaxPitch); }

bool AudioSource::CanPlay() {
  // Also true before this source's own OnEnable ran (an earlier component of the same
  // object may play it from its creation handler).
  if (!Enabled() || IsBeingDestroyed() || !Owner().ActiveInHierarchy()) return false;
  if (!system_) {
    system_ = AudioSystem::Of(GetWorld());
    if (system_) system_->Join(*this);
  }
  return system_ != nullptr;
}

void AudioSource::OnEnable() {
  if (!system_) {
    system_ = AudioSystem::Of(GetWorld());
    if (system_) system_->Join(*this);
  }
  if (playOnAwake_) Play();
}

// Stop runs while system_ is still set, since EndVoice needs it to stop the device voices;
// clearing the pointer first would let them sound on.
void AudioSource::OnDisable() {
  Stop();
  if (system_) system_->Leave(*this);
  system_ = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_.value) return;
  if (main_.active) EndVoice(main_);
  clip_.value = std::move(clip);
  clip_.name = clip_.value ? clip_.value->Name() : std::string();
}

void AudioSource::StartVoice(Voice& v, std::shared_ptr<AudioClip> clip, float volumeScale, bool loop) {
  v = Voice{};
  v.clip = std::move(clip);
  v.volumeScale = volumeScale;
  v.startFrame = Time::FrameCount();
  v.active = true;
  v.sentLoop = loop;
  v.sentPitch = EffectivePitch();
  // The limiter counts the new voice before Heard is read, so sentGain already includes any
  // lowered master gain.
  system_->Admit(system_->Muted() ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f) * v.clip->Peak());
  v.sentGain = system_->Heard(volume_ * volumeScale);
  v.sentPan = Pan();
  // While paused the handle stays 0, and SetPaused starts the voice from these sent values on
  // resume.
  if (!system_->Paused()) {
    v.handle = system_->Backend().Start(*v.clip, loop, v.sentPitch, v.sentGain, 0.0f);
    if (v.sentPan != 0) system_->Backend().Place(v.handle, v.sentPan);
  }
}

float AudioSource::Pan() const { return spatial_ && system_ ? system_->PanAt(Owner().Position()) : 0.0f; }

void AudioSource::Resend() {
  auto resend = [&](Voice& v) {
    if (!v.active) return;
    float gain = system_->Heard(volume_ * v.volumeScale);
    if (gain == v.sentGain) return;
    v.sentGain = gain;
    system_->Backend().Set(v.handle, v.sentLoop, v.sentPitch, gain);
  };
  resend(main_);
  for (Voice& v : oneShots_) resend(v);
}

void AudioSource::EndVoice(Voice& v) {
  // Handle 0 means there is no device voice to stop, as while paused.
  if (system_ && v.handle) system_->Backend().Stop(v.handle);
  v = Voice{};
}

void AudioSource::Play() {
  if (!clip_.value || clip_.value->SampleCount() == 0 || !CanPlay()) return;
  if (main_.active) EndVoice(main_);
  StartVoice(main_, clip_.value, 1.0f, loop_);
}

void AudioSource::Stop() {
  if (main_.active) EndVoice(main_);
  for (Voice& v : oneShots_) EndVoice(v);
  oneShots_.clear();
}

void AudioSource::PlayOnce(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || clip->SampleCount() == 0 || !CanPlay()) return;
  oneShots_.emplace_back();
  StartVoice(oneShots_.back(), std::move(clip), volumeScale, false);
}

bool AudioSource::Advance(float dt, uint64_t frame) {
  const float pitch = EffectivePitch();
  const float pan = Pan();
  auto step = [&](Voice& v, bool loop) {
    // A voice started during this frame begins counting with the next one, as a device
    // starts sounding it only after the frame.
    if (v.startFrame != frame) {
      v.position += static_cast<double>(dt) * pitch;
      double length = v.clip->Length();
      if (v.position >= length) {
        if (!loop) {
          EndVoice(v);
          return;
        }
        // The remainder is kept rather than reset to 0: a 2 s loop that reaches 2.01 s goes on
        // from 0.01 s, so frame lengths add no drift.
        v.position = std::fmod(v.position, length);
      }
    }
    float gain = system_->Heard(volume_ * v.volumeScale);
    if (v.sentLoop != loop || v.sentPitch != pitch || v.sentGain != gain) {
      v.sentLoop = loop;
      v.sentPitch = pitch;
      v.sentGain = gain;
      system_->Backend().Set(v.handle, loop, pitch, gain);
    }
    // A hundredth across the stage is below hearing; it saves a device call a frame.
    if (std::fabs(pan - v.sentPan) > 0.01f) {
      v.sentPan = pan;
      system_->Backend().Place(v.handle, pan);
    }
  };
  if (main_.active) step(main_, loop_);
  for (Voice& v : oneShots_) step(v, false);
  // EndVoice inside step just clears a voice, so the loop above can walk the vector undisturbed;
  // the cleared ones are removed here.
  std::erase_if(oneShots_, [](const Voice& v) { return !v.active; });
  return main_.active || !oneShots_.empty();
}

}  // namespace platform
