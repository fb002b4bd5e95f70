#pragma once
// Sound through OpenAL: one device and context, one uploaded buffer per clip, a pool of
// sources handed out as voices. A loopback device (rendered on request, faster than real
// time and deterministic) serves tests that want to hear what would be played.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class OpenAlAudioBackend : public AudioBackend {
 public:
  // The default output device; null (after logging why) when none opens.
  static std::unique_ptr<OpenAlAudioBackend> OpenDevice();
  // A stereo 16-bit loopback device at `sampleRate`; null when the extension is missing.
  static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate);
  ~OpenAlAudioBackend() override;

  std::string_view Name() const override { return loopback_ ? "openal-loopback" : "openal"; }
  bool IsSilent() const override { return false; }
  uint32_t Start(const AudioClip& clip, bool loop, float pitch, float gain, float offset) override;
  void Set(uint32_t voice, bool loop, float pitch, float gain) override;
  void Stop(uint32_t voice) override;
  void Place(uint32_t voice, float pan) override;

  // Loopback devices only: renders `frames` stereo frames (2 samples each) into `out`.
  void Render(int16_t* out, int frames);
  // Voices the device is sounding now (sources in the playing state).
  int AudibleVoices() const;

  static constexpr int kMaxVoices = 48;

 private:
  struct Voice {
    unsigned source = 0;
    uint32_t generation = 1;
    bool used = false;
  };
  OpenAlAudioBackend(void* device, void* context, bool loopback);
  Voice* Find(uint32_t handle);
  unsigned BufferFor(const AudioClip& clip);
  void MakeCurrent() const;

  void* device_;
  void* context_;
  bool loopback_;
  std::vector<Voice> voices_;
  std::unordered_map<uint64_t, unsigned> buffers_;
};

}  // namespace platform
