#pragma once
// A sound emitter on a scene object: one clip played (looping or not) at a pitch and a
// volume, plus overlapping one-shots. The audio system advances every voice in game
// frames whatever the backend, so a non-looping clip of 0.5 s at pitch 2 stops playing
// 0.25 s after it started, heard or not. Disabling the source stops all its sounds.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
 public:
  // The clip Play() plays. Changing it to another clip stops what Play() started (the
  // one-shots go on); setting the clip it already has changes nothing.
  std::shared_ptr<AudioClip> Clip() const { return clip_.value; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  void SetClip(const AssetRef<AudioClip>& clip) { SetClip(clip.value); }

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Playback rate: 2 plays an octave higher and twice as fast. Negative reads as 0.
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  // 0..1 (clamped when heard).
  float Volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume; }
  // A world sound is placed left or right of the listener by where its object is; a
  // screen's sound (a button's click) sounds from the middle.
  bool Spatial() const { return spatial_; }
  void SetSpatial(bool spatial) { spatial_ = spatial; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start (restarting it when it plays). Without a clip, or while
  // the source is not active and enabled, nothing plays.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // The clip started by Play() is sounding (one-shots do not count).
  bool IsPlaying() const { return main_.active; }
  // Seconds into the clip started by Play() (0 when not playing).
  float PlaybackPosition() const { return main_.active ? static_cast<float>(main_.position) : 0.0f; }
  // Plays `clip` once on top of whatever plays, at this source's pitch and volume times
  // `volumeScale`. Null clips are ignored.
  void PlayOnce(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  void PlayOnce(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f) { PlayOnce(clip.value, volumeScale); }
  // One-shots still sounding.
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0;
    float volumeScale = 1;
    uint32_t handle = 0;
    uint64_t startFrame = 0;
    bool active = false;
    // What the backend was last told, so that unchanged voices cost nothing per frame.
    bool sentLoop = false;
    float sentPitch = -1, sentGain = -1, sentPan = 0;
  };
  float EffectivePitch() const;
  bool CanPlay();
  void StartVoice(Voice& v, std::shared_ptr<AudioClip> clip, float volumeScale, bool loop);
  void EndVoice(Voice& v);
  // Advances every voice by `dt` seconds of playback; returns false when nothing plays.
  bool Advance(float dt, uint64_t frame);
  // Tells the backend each voice's gain again when the limiter changed it.
  void Resend();
  float Pan() const;

  AssetRef<AudioClip> clip_;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool spatial_ = true;
  float pitch_ = 1;
  float volume_ = 1;
  Voice main_;
  std::vector<Voice> oneShots_;
  AudioSystem* system_ = nullptr;  // set while the system advances this source
};

}  // namespace platform
