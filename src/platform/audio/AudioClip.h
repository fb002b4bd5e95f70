#pragma once
// A sound: mono 16-bit PCM at a sample rate. Immutable once made; shared by every source
// that plays it (clips are assets, resolved by name).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
 public:
  // `sampleRate` must be positive.
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  std::span<const int16_t> Samples() const { return samples_; }
  size_t SampleCount() const { return samples_.size(); }
  // Length in seconds at pitch 1.
  float Length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  // Unique in the process, never reused: backends key their uploaded buffers by it.
  uint64_t Id() const { return id_; }
  // The loudest sample as a share of full scale (0..1): how much of the output's headroom
  // the clip takes at gain 1.
  float Peak() const { return peak_; }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<int16_t> samples_;
  uint64_t id_;
  float peak_ = 0;
};

}  // namespace platform
