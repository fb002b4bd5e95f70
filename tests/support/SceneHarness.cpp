#include "support/SceneHarness.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Preferences.h"

namespace platform::testing {

namespace {
std::filesystem::path UniqueTemp(const char* prefix) {
  // The process id keeps parallel test runs apart and the counter keeps directories within one
  // process apart.
  static std::atomic<int> counter{0};
  auto p = std::filesystem::temp_directory_path() /
           (std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p;
}
}  // namespace

TempDir::TempDir() : path_(UniqueTemp("mowfield-test-")) {}
TempDir::~TempDir() {
  // The error_code overload reports a failed removal without throwing, which would end the program
  // inside a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

SceneHarness::SceneHarness(float frameTime, uint64_t seed) : frameTime_(frameTime) {
  dataDir_ = UniqueTemp("mowfield-harness-");
  DataDir::Override(dataDir_);
  Random::Seed(seed);
  Log::SetEcho(false);
  Systems::RegisterComponents();
  log_ = std::make_unique<LogCapture>();
  Open();
}

SceneHarness::~SceneHarness() {
  // The last objects save as they go, into the directory that is removed next; the log
  // capture and then the Runtime go after this, as members.
  world_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void SceneHarness::Open() {
  world_ = std::make_unique<World>();
  world_->MakeCurrent();
  Systems::Install(*world_);
}

void SceneHarness::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Step(frameTime_);
}

// Rounding keeps a quotient such as 149.999 from losing a frame: 2.5 s at 1/60 s is 150 frames.
void SceneHarness::StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / frameTime_))); }

void SceneHarness::Shutdown() {
  // A second call does nothing, so Restart also works after an explicit Shutdown.
  if (!world_) return;
  // Quit goes out while the objects still exist; they are then destroyed while their world does.
  world_->SendQuit();
  world_->DestroyAll();
  world_.reset();
}

void SceneHarness::Restart() {
  Shutdown();
  // The rest of the Runtime (registrations, the data directory, what the test set up)
  // stays, as it does for a test that stands in for two runs of the game.
  Preferences::Reload();
  Time::Reset();
  Application::ResetQuit();
  Open();
}

}  // namespace platform::testing
