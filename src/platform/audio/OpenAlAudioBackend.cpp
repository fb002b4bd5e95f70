/*
 * Plays clips as voices on OpenAL sources and names each voice to the caller by a packed handle.
 * Start uploads the clip's samples on first use, claims a slot, sets the source up through Set and
 * Place and plays it; later calls resolve the handle through Find and do nothing once it is stale.
 * OpenAL calls act on whichever context is current, so the methods that touch sources or buffers
 * first switch to this backend's own.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the loopback device; the browser's OpenAL has no such extension
#endif

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

// Handles pack the voice slot (low 8 bits) with the slot's generation, so a handle kept
// after its voice was reused for another sound controls nothing.
constexpr uint32_t kSlotBits = 8;
// Slot 5 at generation 3 packs to 3 * 256 + 5 = 773; Find takes it apart again as 773 & 255 = 5
// and 773 >> 8 = 3.
uint32_t Pack(size_t slot, uint32_t generation) { return (generation << kSlotBits) | static_cast<uint32_t>(slot); }

}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend(void* device, void* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {
  // Sized once here, so the Voice pointers from Find stay valid. Slot indices must fit in
  // kSlotBits, which caps the pool at 256. Sources are generated later, when Start first uses a
  // slot.
  voices_.resize(kMaxVoices);
  alListenerf(AL_GAIN, 1.0f);
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenDevice() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("audio: no sound device opened");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The context has to be current before the constructor runs, since that already sets the
  // listener's gain.
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Error("audio: the sound device gave no context");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("audio: playing through ") + (name ? name : "the default device"));
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, false));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate) {
#ifdef __EMSCRIPTEN__
  (void)sampleRate;
  return nullptr;
#else
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!open) return nullptr;
  ALCdevice* device = open(nullptr);
  if (!device) return nullptr;
  // Pairs of attribute and value, ended by 0. Stereo shorts fix the layout Render writes: two
  // int16_t per frame.
  ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                    ALC_FREQUENCY, sampleRate, 0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(device, context, true));
#endif
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  MakeCurrent();
  // Teardown runs from user to used: OpenAL refuses to delete a buffer still attached to a source,
  // and a device cannot be closed while it has contexts.
  for (Voice& v : voices_)
    if (v.source) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

void OpenAlAudioBackend::MakeCurrent() const {
  // Tests may hold more than one backend; the calls below go to the current context.
  if (alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

unsigned OpenAlAudioBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.Id());
  if (it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  auto samples = clip.Samples();
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip.SampleRate());
  // A failed upload is not cached, so the next Start of the same clip tries again.
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("audio: could not upload clip '" + clip.Name() + "'");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.emplace(clip.Id(), buffer);
  return buffer;
}

// Null for 0, for a slot out of range, for a stopped voice and for a handle of an earlier
// generation. A one-shot that ran out still resolves until its slot is reused.
OpenAlAudioBackend::Voice* OpenAlAudioBackend::Find(uint32_t handle) {
  if (handle == 0) return nullptr;
  size_t slot = handle & ((1u << kSlotBits) - 1);
  if (slot >= voices_.size()) return nullptr;
  Voice& v = voices_[slot];
  return v.used && v.generation == (handle >> kSlotBits) ? &v : nullptr;
}

uint32_t OpenAlAudioBackend::Start(const AudioClip& clip, bool loop, float pitch, float gain, float offset) {
  if (clip.SampleCount() == 0) return 0;
  MakeCurrent();
  unsigned buffer = BufferFor(clip);
  if (!buffer) return 0;
  // A free slot, else one whose sound has already run out on the device.
  size_t slot = voices_.size();
  for (size_t i = 0; i < voices_.size() && slot == voices_.size(); ++i)
    if (!voices_[i].used) slot = i;
  // Reached only with every slot in use, so each one has a source to query. Taking a finished
  // voice needs no Stop: the new generation below cuts off its old handle.
  for (size_t i = 0; i < voices_.size() && slot == voices_.size(); ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) slot = i;
  }
  if (slot == voices_.size()) return 0;
  Voice& v = voices_[slot];
  // The source is generated once per slot and kept for later sounds. Being relative, its position
  // is measured from the listener, which Place depends on.
  if (!v.source) {
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
      v.source = 0;
      return 0;
    }
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
  }
  // A source's buffer can only be changed while it is not playing or paused.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  // Generations have 24 bits and skip 0: after 16777215 comes 1. Otherwise slot 0 could pack to
  // handle 0, which means no voice.
  v.generation = (v.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
  if (v.generation == 0) v.generation = 1;
  v.used = true;
  uint32_t handle = Pack(slot, v.generation);
  // Set and Place look the voice up through Find, so `used` and the generation must be in place by
  // now.
  Set(handle, loop, pitch, gain);
  Place(handle, 0);
  alSourcef(v.source, AL_SEC_OFFSET, std::max(0.0f, offset));
  alSourcePlay(v.source);
  return handle;
}

void OpenAlAudioBackend::Set(uint32_t handle, bool loop, float pitch, float gain) {
  Voice* v = Find(handle);
  if (!v) return;
  MakeCurrent();
  alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // OpenAL accepts only a pitch above zero, so zero and negative values become 0.001.
  alSourcef(v->source, AL_PITCH, std::max(pitch, 0.001f));
  alSourcef(v->source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioBackend::Place(uint32_t handle, float pan) {
  Voice* v = Find(handle);
  if (!v) return;
  MakeCurrent();
  // On the unit circle around the listener, so that its distance model leaves the gain as
  // it is. The device pans a stereo output between speakers 30 degrees either side of
  // ahead (anything further round is in one speaker alone): pan 1 is the right speaker.
  float angle = std::clamp(pan, -1.0f, 1.0f) * std::numbers::pi_v<float> / 6;
  alSource3f(v->source, AL_POSITION, std::sin(angle), 0, -std::cos(angle));
}

void OpenAlAudioBackend::Stop(uint32_t handle) {
  Voice* v = Find(handle);
  if (!v) return;
  MakeCurrent();
  alSourceStop(v->source);
  // Detaches the clip's buffer but keeps the source for the slot's next sound.
  alSourcei(v->source, AL_BUFFER, 0);
  v->used = false;
}

void OpenAlAudioBackend::Render(int16_t* out, int frames) {
  if (!loopback_) return;
#ifndef __EMSCRIPTEN__
  MakeCurrent();
  // Looked up on the first call and then shared by every loopback backend.
  static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render) render(Dev(device_), out, frames);
#else
  (void)out;
  (void)frames;
#endif
}

int OpenAlAudioBackend::AudibleVoices() const {
  MakeCurrent();
  int n = 0;
  for (const Voice& v : voices_) {
    // `used` alone is not enough: a one-shot that has run out keeps it set until Stop or reuse.
    if (!v.used || !v.source) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++n;
  }
  return n;
}

}  // namespace platform
