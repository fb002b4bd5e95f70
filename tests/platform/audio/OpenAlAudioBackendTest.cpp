#include "platform/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/World.h"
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

}  // namespace
}  // namespace platform::testing
