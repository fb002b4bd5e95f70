// The game-logic cost of a frame in the first level while mowing: the level under a seeded
// autopilot, headless (no drawing), 60 frames a second of simulated time for two minutes,
// in which it mows, sells at the containers and buys upgrades at the station. Every frame
// (behaviours, physics steps, routines, tweens) is timed on its own; the figures are the
// median and the 99th percentile of the frames in which the vehicle is cutting grass, and
// of all frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "FirstLevelRun.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "platform/storage/DataDir.h"
#include "ui/UIManager.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Character.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

using bench::FirstLevelRun;
constexpr auto Percentile = FirstLevelRun::Percentile;
constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kFrames = 120 * 60;

void BM_FirstLevelMowing(benchmark::State& state) {
  FirstLevelRun run("mowfield-level-bench");
  for (auto _ : state) {
    World world;
    run.Start(world);
    world.FindFirst<Autopilot>()->Engage();
    world.Step(kFrame);
    const Character* vehicle = world.FindWithTag("Player")->Get<Character>();
    std::vector<double> mowing, all;
    mowing.reserve(kFrames);
    all.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
      auto t0 = Clock::now();
      world.Step(kFrame);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      all.push_back(ms);
      // The meter's rate is 1 while cutting and for 0.2 s after the last cut.
      if (vehicle->currentMultyBoost > 0.5f) mowing.push_back(ms);
    }
    state.counters["mowing_median_ms"] = Percentile(mowing, 0.5);
    state.counters["mowing_p99_ms"] = Percentile(mowing, 0.99);
    state.counters["all_median_ms"] = Percentile(all, 0.5);
    state.counters["all_p99_ms"] = Percentile(all, 0.99);
    state.counters["mowing_frames"] = static_cast<double>(mowing.size());
    if (const UIManager* ui = UIManager::instance.Get()) {
      int levels = ui->currentLvlTrimmer + ui->currentLvlEngine + ui->currentLvlCountBlades + ui->currentLvlStrBlades +
                   ui->currentLvlSpeedMove + ui->currentLvlSizeMower;
      state.counters["upgrades"] = levels;
    }
    world.DestroyAll();
  }
}
BENCHMARK(BM_FirstLevelMowing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
