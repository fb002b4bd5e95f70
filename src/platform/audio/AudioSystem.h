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

  // While paused (the window minimised or in the background) nothing sounds and no voice
  // advances; on resume every voice that was playing goes on from where it stopped.
  // Sounds started while paused begin on resume.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }
  // The player's sound switch: muted voices keep their timing but are heard at gain 0.
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  // What the device is told for a voice of `volume` (0..1): 0 while muted.
  float Heard(float volume) const;

  void OnAnimate(float deltaTime) override;

 private:
  friend class AudioSource;
  void Join(AudioSource& s);
  void Leave(AudioSource& s);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;
  bool muted_ = false;
};

}  // namespace platform
