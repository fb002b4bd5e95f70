#pragma once
// The audio frame system: owns the backend chosen at install time and advances every
// enabled audio source once per frame (the OnAnimate slot, by unscaled frame time, since
// a device plays in real time whatever the game's time scale).
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/FrameSystem.h"

namespace platform {

class AudioSource;
class World;

class AudioSystem : public FrameSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& Backend() { return *backend_; }
  // Replaces the backend (tests: a loopback device). Sounds already playing carry on in
  // the state model but are heard only once restarted.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioSystem* Of(World& world);

  void OnAnimate(float deltaTime) override;

 private:
  friend class AudioSource;
  void Join(AudioSource& s);
  void Leave(AudioSource& s);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
};

}  // namespace platform
