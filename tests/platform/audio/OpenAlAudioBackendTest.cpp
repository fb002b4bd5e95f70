#include "platform/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 64.0f;

double Rms(OpenAlAudioBackend& device, float seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
  device.Render(out.data(), static_cast<int>(out.size() / 2));
  double sum = 0;
  for (int16_t s : out) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(out.size()));
}

struct Stereo {
  double left = 0, right = 0;  // RMS per channel
  int peak = 0;
  int clipped = 0;  // samples at full scale
};

Stereo Listen(OpenAlAudioBackend& device, float seconds) {
  std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
  device.Render(out.data(), static_cast<int>(out.size() / 2));
  Stereo st;
  for (size_t i = 0; i < out.size(); ++i) {
    double s = out[i];
    (i % 2 == 0 ? st.left : st.right) += s * s;
    int a = std::abs(static_cast<int>(out[i]));
    st.peak = std::max(st.peak, a);
    if (a >= 32767) ++st.clipped;
  }
  st.left = std::sqrt(st.left / static_cast<double>(out.size() / 2));
  st.right = std::sqrt(st.right / static_cast<double>(out.size() / 2));
  return st;
}

// A clip at full scale: a 220 Hz square wave of half a second.
std::shared_ptr<AudioClip> FullScale() {
  std::vector<int16_t> samples(kRate / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 100) % 2 ? 32767 : -32767;
  return std::make_shared<AudioClip>("full_scale", kRate, std::move(samples));
}

class OpenAlLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a sound card the default driver list only prints noise.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto device = OpenAlAudioBackend::OpenLoopback(kRate);
    if (!device) GTEST_SKIP() << "no loopback device in this OpenAL";
    device_ = device.get();
    AudioSystem::Of(h_.world())->SetBackend(std::move(device));
  }
  SceneHarness h_{kFrame};
  OpenAlAudioBackend* device_ = nullptr;
};

TEST_F(OpenAlLoopback, APlayingSourceIsHeardAndStoppedOrFinishedOnesAreNot) {
  auto& src = h_.MakeWith<AudioSource>("speaker");
  src.SetClip(ClipLibrary::Get("mower_engine"));
  src.SetLoop(true);
  src.SetVolume(0.5f);
  EXPECT_LT(Rms(*device_, 0.05f), 1.0);
  src.Play();
  EXPECT_GT(Rms(*device_, 0.1f), 300.0);
  src.Stop();
  Rms(*device_, 0.02f);  // the device ramps a stopped voice down instead of cutting it
  EXPECT_LT(Rms(*device_, 0.05f), 1.0) << "only the device's dither is left";
  EXPECT_EQ(device_->AudibleVoices(), 0);

  // The state model ends a one-shot when its time is up and the device goes quiet.
  src.PlayOnce(ClipLibrary::Get("button_click"));
  src.PlayOnce(ClipLibrary::Get("sale_coin"));
  EXPECT_EQ(device_->AudibleVoices(), 2) << "one-shots overlap on the device too";
  h_.StepSeconds(1.0f);
  EXPECT_EQ(src.OneShotCount(), 0);
  EXPECT_EQ(device_->AudibleVoices(), 0);
}

TEST_F(OpenAlLoopback, VolumeReachesTheDevice) {
  auto& src = h_.MakeWith<AudioSource>("speaker");
  src.SetClip(ClipLibrary::Get("car_engine"));
  src.SetLoop(true);
  src.SetVolume(0.8f);
  src.Play();
  h_.Step();
  double loud = Rms(*device_, 0.2f);
  src.SetVolume(0.2f);
  h_.Step();
  Rms(*device_, 0.05f);  // let the device's gain ramp settle
  double quiet = Rms(*device_, 0.2f);
  EXPECT_NEAR(quiet / loud, 0.25, 0.05);
}

// A burst of loud one-shots started in one frame stays under full scale: the limiter
// lowers every voice at once, and its gain comes back once the burst has gone.
TEST_F(OpenAlLoopback, ABurstOfSoundsNeverClips) {
  auto clip = FullScale();
  auto& src = h_.MakeWith<AudioSource>("container");
  src.SetSpatial(false);
  for (int i = 0; i < 8; ++i) src.PlayOnce(clip);
  Stereo burst = Listen(*device_, 0.2f);
  EXPECT_EQ(burst.clipped, 0);
  EXPECT_LE(burst.peak, static_cast<int>(32767 * AudioSystem::kHeadroom) + 64);
  EXPECT_GT(burst.peak, 8000) << "still loud";
  auto* audio = AudioSystem::Of(h_.world());
  EXPECT_NEAR(audio->MasterGain(), AudioSystem::kHeadroom / 8, 1e-4f);
  h_.StepSeconds(1.5f);
  EXPECT_EQ(src.OneShotCount(), 0);
  EXPECT_FLOAT_EQ(audio->MasterGain(), 1.0f);
}

// World sounds sound from their side of the main camera; a screen's sound from the middle.
TEST_F(OpenAlLoopback, WorldSoundsArePlacedLeftOrRightOfTheCamera) {
  auto& cam = h_.Make("Main Camera");
  cam.SetPosition({0, 5, -10});
  cam.SetEulerAngles({25, 0, 0});
  cam.Add<Camera>().isMain = true;
  struct Case {
    const char* name;
    Vector3 at;
    bool spatial;
    int side;  // -1 louder left, 1 louder right, 0 even
  };
  for (Case c : {Case{"right of the view", {8, 0, 0}, true, 1}, Case{"left of the view", {-8, 0, 0}, true, -1},
                 Case{"straight ahead", {0, 0, 5}, true, 0}, Case{"a button", {8, 0, 0}, false, 0}}) {
    SCOPED_TRACE(c.name);
    auto& src = h_.MakeWith<AudioSource>(c.name);
    src.Owner().SetPosition(c.at);
    src.SetSpatial(c.spatial);
    src.SetClip(ClipLibrary::Get("car_engine"));
    src.SetLoop(true);
    src.SetVolume(0.5f);
    src.Play();
    h_.Step();
    Listen(*device_, 0.05f);  // the device's panning ramps in
    Stereo st = Listen(*device_, 0.2f);
    ASSERT_GT(st.left + st.right, 100.0);
    double ratio = st.right / st.left;
    if (c.side > 0) {
      EXPECT_GT(ratio, 1.5);
    } else if (c.side < 0) {
      EXPECT_LT(ratio, 1 / 1.5);
    } else {
      EXPECT_NEAR(ratio, 1.0, 0.05);
    }
    src.Stop();
    h_.Step();
    Listen(*device_, 0.05f);
  }
}

}  // namespace
}  // namespace platform::testing
