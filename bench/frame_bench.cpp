// The whole frame without drawing: the first level under a seeded autopilot, headless, at
// 60 frames a second of simulated time. Every frame (behaviours, physics steps, routines,
// tweens) is timed on its own; the figures are the median and the 99th percentile of the
// first 20 seconds and of seconds 100 to 120, when the level holds what two minutes of
// mowing leave behind. Late p99 over early p99 is the measure of a frame that grows with
// what is done rather than with what changes. The argument, when not 0, overrides the
// fields' loot threshold: /5 is the level's old tuning, a piece every 5 cut points (about
// 4,000 pieces), kept as the stress case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "FirstLevelRun.h"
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
#include "grass/GrassDrawer.h"
#include "vehicle/Autopilot.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = bench::FirstLevelRun::kFrame;
constexpr int kFramesPerSecond = 60;

using bench::FirstLevelRun;
constexpr auto Percentile = FirstLevelRun::Percentile;

void BM_FirstLevelAutopilot(benchmark::State& state) {
  FirstLevelRun run("mowfield-frame-bench");
  for (auto _ : state) {
    World world;
    run.Start(world);
    if (state.range(0) > 0)
      for (GrassDrawer* field : world.FindAll<GrassDrawer>()) field->needCoundCreateLoot = static_cast<int>(state.range(0));
    world.FindFirst<Autopilot>()->Engage();
    std::vector<double> early, late;
    size_t objects20 = 0, objects120 = 0;
    for (int f = 0; f < 120 * kFramesPerSecond; ++f) {
      auto t0 = Clock::now();
      world.Step(kFrame);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (f < 20 * kFramesPerSecond) early.push_back(ms);
      if (f >= 100 * kFramesPerSecond) late.push_back(ms);
      if (f == 20 * kFramesPerSecond - 1) objects20 = world.ObjectCount();
    }
    objects120 = world.ObjectCount();
    state.counters["early_median_ms"] = Percentile(early, 0.5);
    state.counters["early_p99_ms"] = Percentile(early, 0.99);
    state.counters["late_median_ms"] = Percentile(late, 0.5);
    state.counters["late_p99_ms"] = Percentile(late, 0.99);
    state.counters["late/early_p99"] = Percentile(late, 0.99) / Percentile(early, 0.99);
    state.counters["objects@20s"] = static_cast<double>(objects20);
    state.counters["objects@120s"] = static_cast<double>(objects120);
    world.DestroyAll();
  }
}
BENCHMARK(BM_FirstLevelAutopilot)->Arg(0)->Arg(5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
