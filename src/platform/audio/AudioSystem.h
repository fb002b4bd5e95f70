#pragma once
// The audio frame system: owns the backend chosen at install time and advances every
// enabled audio source once per frame (the OnAnimate slot, by unscaled frame time, since
// a device plays in real time whatever the game's time scale). It also masters the mix: a
// limiter keeps the playing voices' peaks summed under full scale, so a burst of sounds
// never clips, and the world's sounds are placed left or right of the listener (the main
// camera) by where they are.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Vector3.h"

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
  // What the device is told for a voice of `volume` (0..1): 0 while muted, and scaled by
  // the limiter's gain.
  float Heard(float volume) const;
  // The limiter's gain (0..1]: 1 while the voices' summed peaks stay under kHeadroom.
  float MasterGain() const { return master_; }
  // Where a sound at `world` sounds: -kStereoWidth left of the listener, kStereoWidth
  // right, 0 ahead, behind or without a listener.
  float PanAt(const Vector3& world) const;

  // The share of full scale the summed peaks may reach.
  static constexpr float kHeadroom = 0.9f;
  // How far to the side a sound straight left or right of the listener is placed: never
  // into one speaker alone, so a busy road on one side does not empty the other.
  static constexpr float kStereoWidth = 0.7f;
  // How fast the limiter's gain comes back once the burst is over (per second).
  static constexpr float kRelease = 1.5f;

  void OnAnimate(float deltaTime) override;

 private:
  friend class AudioSource;
  void Join(AudioSource& s);
  void Leave(AudioSource& s);
  // A voice starts with `peakGain` (its gain times its clip's peak): the limiter lowers its
  // gain at once when the sum would pass the headroom, and tells every voice.
  void Admit(float peakGain);
  float Load() const;
  void Remix();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;
  bool muted_ = false;
  float master_ = 1;
  float load_ = 0;  // the summed peaks, as of the last frame plus voices started since
  bool hasListener_ = false;
  Vector3 listener_, listenerRight_;
};

}  // namespace platform
