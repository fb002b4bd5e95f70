#pragma once
// The backend with no device: every voice is accepted and nothing is heard. Used headless,
// in tests, and whenever no sound device opens.
#include "platform/audio/AudioBackend.h"

namespace platform {

class SilentAudioBackend : public AudioBackend {
 public:
  std::string_view Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  uint32_t Start(const AudioClip&, bool, float, float, float) override;
  void Set(uint32_t, bool, float, float) override {}
  void Stop(uint32_t) override {}

 private:
  uint32_t next_ = 0;
};

}  // namespace platform
