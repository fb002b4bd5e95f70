#pragma once
// The first level as the benchmarks play it: the game's types registered once, then for
// each run a fresh data directory (no saved grass, balance or levels), the seeded clocks
// and generator reset, and the level loaded headless in the caller's world with its first
// frame stepped. The frame, level and render benchmarks all start from here, so their
// figures describe the same run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRegistration.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "platform/storage/DataDir.h"
#include "platform/storage/Preferences.h"
#include "vehicle/Autopilot.h"

namespace bench {

class FirstLevelRun {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr uint64_t kSeed = 11;

  explicit FirstLevelRun(const std::string& dirName)
      : dir_(std::filesystem::temp_directory_path() / dirName) {
    platform::Log::SetEcho(false);
    platform::Application::SetHeadless(true);
    platform::Systems::RegisterComponents();
    GameRegistration::RegisterAll();
  }
  ~FirstLevelRun() {
    platform::DataDir::ClearOverride();
    platform::Preferences::Reload();
    std::filesystem::remove_all(dir_);
  }

  // Resets everything a run reads, then loads the level into `world` (made current) and
  // steps its first frame.
  void Start(platform::World& world) { StartFile(world, platform::AssetDir::File("scenes/mowing.json").string()); }

  // The same for the scene of a build index (levels from 1); a negative index counts
  // from the end of the build, -1 being its last level.
  void StartScene(platform::World& world, int buildIndex) {
    Reset(world);
    if (buildIndex < 0) buildIndex += platform::SceneList::Count();
    platform::SceneList::Load(buildIndex);
    world.Step(kFrame);
  }

  // The same for a scene file by path.
  void StartFile(platform::World& world, const std::string& path) {
    Reset(world);
    platform::SceneList::LoadFile(path);
    world.Step(kFrame);
  }

  // The same reset with no scene: the caller builds what it measures.
  void StartEmpty(platform::World& world) {
    Reset(world);
    world.Step(kFrame);
  }

  const std::filesystem::path& Dir() const { return dir_; }

  // The q-quantile (0..1) of `v`, nearest rank; 0 for no samples.
  static double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
  }

 private:
  void Reset(platform::World& world) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::DataDir::Override(dir_);
    platform::Preferences::Reload();  // the last run's are in memory still
    platform::Input::Reset();
    platform::Time::Reset();
    platform::Random::Seed(kSeed);
    platform::Application::ResetQuit();
    world.MakeCurrent();
    platform::Systems::Install(world);
  }

  std::filesystem::path dir_;
};

// Runs of each seeded play; MOWFIELD_BENCH_RUNS overrides (1 for profiling).
inline int Runs() {
  const char* v = std::getenv("MOWFIELD_BENCH_RUNS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 3;
}

// Every vehicle of the run drives itself, the next level's too.
struct AutopilotFlag {
  AutopilotFlag() { platform::Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlag() { platform::Application::SetGameFlags({}); }
};

}  // namespace bench
