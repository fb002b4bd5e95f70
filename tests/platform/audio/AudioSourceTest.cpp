/*
 * Drives audio sources frame by frame through a scene harness and checks when clips and one-shots
 * start, advance and end. Playback is a state model that moves with the harness's frames, so no
 * sound device is needed and the ends can be predicted to the frame. The last test puts a spy in
 * place of the backend to see which calls the model passes on to the device.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTweens.h"
#include "platform/core/World.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// 1/64 s frames add up exactly, so a clip ends on a known frame.
constexpr float kFrame = 1.0f / 64.0f;

// Silence at 1000 samples a second, so the sample count sets the length: ClipOf(0.25f) holds 250
// samples and lasts 0.25 s.
std::shared_ptr<AudioClip> ClipOf(float seconds, const char* name = "test") {
  return std::make_shared<AudioClip>(name, 1000, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

// Remembers what the audio system asked of the device.
class SpyBackend : public AudioBackend {
 public:
  // Kept outside the spy because the audio system takes ownership of the backend; the test reads
  // the counts from its own copy of the struct through calls_.
  struct Calls {
    int starts = 0, sets = 0;
    std::vector<uint32_t> stopped;
    float lastPitch = 0;
  };
  explicit SpyBackend(Calls* calls) : calls_(calls) {}
  std::string_view Name() const override { return "spy"; }
  bool IsSilent() const override { return true; }
  // Voices are numbered 1, 2, 3 in order of starting, so the ids in stopped tell which start each
  // stop belongs to.
  uint32_t Start(const AudioClip&, bool, float pitch, float, float) override {
    calls_->lastPitch = pitch;
    return static_cast<uint32_t>(++calls_->starts);
  }
  void Set(uint32_t, bool, float pitch, float) override {
    calls_->lastPitch = pitch;
    ++calls_->sets;
  }
  void Stop(uint32_t voice) override { calls_->stopped.push_back(voice); }

 private:
  Calls* calls_;
};

struct FinishCase {
  const char* label;
  float length, pitch;
  bool loop;
  int framesPlaying;  // still playing after this many frames, stopped one frame later (-1: never stops)
};

TEST(AudioSource, ANonLoopingClipStopsWhenItsLengthAtItsPitchHasPlayed) {
  // Frames needed are length / pitch * 64. For 0.5 s at pitch 2 that is 0.25 * 64 = 16, so the
  // clip still plays after 15 frames and has stopped after the 16th.
  const FinishCase cases[] = {
      {"0.5 s at pitch 2 ends after 0.25 s", 0.5f, 2.0f, false, 15},
      {"0.5 s at pitch 1 ends after 0.5 s", 0.5f, 1.0f, false, 31},
      {"0.5 s at pitch 0.5 ends after 1 s", 0.5f, 0.5f, false, 63},
      {"a looping clip never ends", 0.5f, 2.0f, true, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SceneHarness h(kFrame);
    auto& src = h.MakeWith<AudioSource>("speaker");
    src.SetClip(ClipOf(c.length));
    src.SetPitch(c.pitch);
    src.SetLoop(c.loop);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    if (c.framesPlaying < 0) {
      // 500 frames are about 7.8 s, some 31 rounds of a clip that takes 0.25 s at this pitch. The
      // position must wrap each round to stay below the length.
      h.Step(500);
      EXPECT_TRUE(src.IsPlaying());
      EXPECT_LT(src.PlaybackPosition(), c.length);
      continue;
    }
    h.Step(c.framesPlaying);
    EXPECT_TRUE(src.IsPlaying());
    h.Step();
    EXPECT_FALSE(src.IsPlaying());
  }
}

TEST(AudioSource, PitchChangedMidwayChangesTheRemainingTime) {
  SceneHarness h(kFrame);
  auto& src = h.MakeWith<AudioSource>("speaker");
  src.SetClip(ClipOf(1.0f));
  src.Play();
  h.Step(32);  // half the clip at pitch 1
  EXPECT_FLOAT_EQ(src.PlaybackPosition(), 0.5f);
  src.SetPitch(2.0f);
  // Half a second of clip is left, which pitch 2 plays in 0.25 s or 16 frames: 15 here and the
  // last one below.
  h.Step(15);
  EXPECT_TRUE(src.IsPlaying());
  h.Step();
  EXPECT_FALSE(src.IsPlaying()) << "the second half at pitch 2 takes 0.25 s";
}

TEST(AudioSource, TweenedPitchAndVolumeReachTheirTargetsWhilePlaying) {
  SceneHarness h(kFrame);
  auto& engine = h.MakeWith<AudioSource>("engine");
  engine.SetClip(ClipOf(1.0f));
  engine.SetLoop(true);
  engine.SetVolume(0.1f);
  engine.Play();
  AudioTweens::Pitch(engine, 1.8f, 0.5f);
  AudioTweens::Volume(engine, 0.2f, 0.5f);
  // The tweens last 0.5 s, which is 32 frames. After 16 the pitch must lie strictly between its
  // start and its target, so a tween that jumped straight to the end would fail.
  h.Step(16);
  EXPECT_GT(engine.Pitch(), 1.0f);
  EXPECT_LT(engine.Pitch(), 1.8f);
  h.Step(16);
  EXPECT_FLOAT_EQ(engine.Pitch(), 1.8f);
  EXPECT_FLOAT_EQ(engine.Volume(), 0.2f);
  EXPECT_TRUE(engine.IsPlaying());
}

TEST(AudioSource, StopPlayAgainAndOneShotsOverlapping) {
  SceneHarness h(kFrame);
  auto& src = h.MakeWith<AudioSource>("speaker");
  src.SetClip(ClipOf(1.0f, "engine"));
  src.SetLoop(true);
  src.Play();
  h.Step(16);
  // The one-shots last 16 and 32 frames, so each of the next two blocks of 16 frames ends exactly
  // one of them.
  src.PlayOnce(ClipOf(0.25f, "pick"));
  src.PlayOnce(ClipOf(0.5f, "coin"));
  EXPECT_EQ(src.OneShotCount(), 2);
  h.Step(16);
  EXPECT_EQ(src.OneShotCount(), 1) << "the 0.25 s one-shot is over, the 0.5 s one plays on";
  EXPECT_TRUE(src.IsPlaying()) << "one-shots do not cut the clip";
  h.Step(16);
  EXPECT_EQ(src.OneShotCount(), 0);
  EXPECT_TRUE(src.IsPlaying());

  src.PlayOnce(ClipOf(0.5f));
  src.Stop();
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.OneShotCount(), 0) << "Stop ends the one-shots too";
  src.Play();
  EXPECT_FLOAT_EQ(src.PlaybackPosition(), 0.0f);
  // Moves the position to 8/64 = 0.125 s first; otherwise a Play that did nothing would also read
  // 0.
  h.Step(8);
  src.Play();
  EXPECT_FLOAT_EQ(src.PlaybackPosition(), 0.0f) << "Play restarts a playing clip";
}

TEST(AudioSource, ChangingTheClipStopsItButSettingTheSameOneDoesNot) {
  SceneHarness h(kFrame);
  auto& src = h.MakeWith<AudioSource>("speaker");
  // Both clips have the same length and content, so only their being different clips can stop the
  // playback.
  auto grass = ClipOf(1.0f, "grass"), ground = ClipOf(1.0f, "ground");
  src.SetClip(grass);
  src.SetLoop(true);
  src.Play();
  h.Step(4);
  src.SetClip(grass);
  EXPECT_TRUE(src.IsPlaying());
  EXPECT_GT(src.PlaybackPosition(), 0.0f);
  src.SetClip(ground);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.Clip(), ground);
}

TEST(AudioSource, DeactivationStopsAndPlayOnAwakePlaysOnEveryActivation) {
  SceneHarness h(kFrame);
  // An unborn object has not been activated yet, which leaves time to set the clip and the flag
  // before Awaken. Added to a live object, the source would be active before SetPlayOnAwake was
  // called.
  auto& o = h.world().CreateUnbornObject("speaker");
  auto& src = o.Add<AudioSource>();
  src.SetClip(ClipOf(1.0f));
  src.SetPlayOnAwake(true);
  EXPECT_FALSE(src.IsPlaying());
  h.world().Awaken(o);
  EXPECT_TRUE(src.IsPlaying());
  src.PlayOnce(ClipOf(1.0f));
  o.SetActive(false);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(src.OneShotCount(), 0);
  // Play on an inactive source is dropped. The playback after SetActive(true) comes from the
  // play-on-awake flag, which counts on each activation and not just the first.
  src.Play();
  EXPECT_FALSE(src.IsPlaying()) << "an inactive source plays nothing";
  o.SetActive(true);
  EXPECT_TRUE(src.IsPlaying());

  auto& silent = h.MakeWith<AudioSource>("no clip");
  silent.Play();
  EXPECT_FALSE(silent.IsPlaying());
}

// Play is called here from inside a frame's update, unlike the other tests, which call it between
// frames. The frame that starts the clip must not use up any of it, so 0.25 s takes 16 further
// frames and 17 steps in all.
TEST(AudioSource, AClipStartedDuringAFrameCountsFromTheNextFrame) {
  struct Starter : Behaviour {
    AudioSource* src = nullptr;
    bool started = false;
    void OnUpdate() override {
      // Play restarts a playing clip, so without the flag the position would return to 0 in every
      // frame.
      if (!started) src->Play();
      started = true;
    }
  };
  SceneHarness h(kFrame);
  auto& o = h.Make("speaker");
  auto& src = o.Add<AudioSource>();
  src.SetClip(ClipOf(0.25f));
  o.Add<Starter>().src = &src;
  h.Step();
  EXPECT_FLOAT_EQ(src.PlaybackPosition(), 0.0f);
  h.Step(15);
  EXPECT_TRUE(src.IsPlaying());
  h.Step();
  EXPECT_FALSE(src.IsPlaying());
}

TEST(AudioSource, TheDeviceHearsEveryEndAndEveryChange) {
  SceneHarness h(kFrame);
  SpyBackend::Calls calls;
  // Swapped in before anything plays, so the spy sees the first start and numbers it 1.
  AudioSystem::Of(h.world())->SetBackend(std::make_unique<SpyBackend>(&calls));
  auto& src = h.MakeWith<AudioSource>("speaker");
  src.SetClip(ClipOf(0.25f));
  src.Play();
  EXPECT_EQ(calls.starts, 1);
  h.Step(2);
  EXPECT_EQ(calls.sets, 0) << "nothing changed, nothing is sent";
  src.SetPitch(1.5f);
  // The new pitch is sent during the frame, as a single Set.
  h.Step();
  EXPECT_EQ(calls.sets, 1);
  EXPECT_FLOAT_EQ(calls.lastPitch, 1.5f);
  // Two frames at pitch 1 and one at 1.5 leave about 0.195 s of clip, or 9 more frames at 1.5; 20
  // are ample. The list below also shows that the voice is stopped only once in that time.
  h.Step(20);
  EXPECT_FALSE(src.IsPlaying());
  EXPECT_EQ(calls.stopped, (std::vector<uint32_t>{1})) << "a finished voice is handed back to the device";
  src.PlayOnce(ClipOf(1.0f));
  // The one-shot is voice 2 and has most of its second left, so only the destruction can have
  // stopped it.
  h.world().Destroy(src.Owner());
  h.Step();
  EXPECT_EQ(calls.stopped, (std::vector<uint32_t>{1, 2})) << "a destroyed source leaves nothing sounding";
}

}  // namespace
}  // namespace platform::testing
