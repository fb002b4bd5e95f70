#pragma once
// Where the sound goes: a device (OpenAL) or nowhere (silent). The audio system keeps the
// state and timing of every voice itself, so both backends behave the same to the game;
// a backend only renders what the system tells it.
#include <cstdint>
#include <string_view>

namespace platform {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  virtual bool IsSilent() const = 0;
  // Starts `clip` at `offset` seconds into it. Returns a voice handle, or 0 when the
  // backend could not give it a voice (the sound is then inaudible, nothing else changes).
  virtual uint32_t Start(const AudioClip& clip, bool loop, float pitch, float gain, float offset) = 0;
  // Handles that are 0, stopped or unknown are ignored by Set and Stop.
  virtual void Set(uint32_t voice, bool loop, float pitch, float gain) = 0;
  virtual void Stop(uint32_t voice) = 0;
  // Where a voice sounds between the speakers: -1 left, 0 centre, 1 right. Backends
  // without a stereo image ignore it.
  virtual void Place(uint32_t /*voice*/, float /*pan*/) {}
};

}  // namespace platform
