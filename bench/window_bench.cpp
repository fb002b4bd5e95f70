// A level's frame in the real window renderer: each level of the build loaded with a fresh
// data directory into a 1280x720 window (run it under a display, e.g. xvfb-run with
// software GL), the vehicle at its start and the follow camera settled, then a run of
// frames timed whole (game step, drawing, the buffer swap). Per level and per grass
// quality (0 Low, 1 Medium, 2 High, 3 Auto); Auto is given time to settle before the
// timed frames. Without a display every case is skipped.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/window_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "FirstLevelRun.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneList.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using bench::FirstLevelRun;

constexpr int kSettleFrames = 20;
constexpr int kAutoSettleFrames = 150;
constexpr int kTimedFrames = 40;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  return x && *x;
}

void BM_LevelFrameInWindow(benchmark::State& state) {
  if (!HasDisplay()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  const int quality = static_cast<int>(state.range(1));
  FirstLevelRun run("mowfield-window-bench");
  for (auto _ : state) {
    Application::SetHeadless(false);
    Screen::SetSize(1280, 720);
    World world;
    run.StartScene(world, level);
    auto* render = world.System<RenderSystem>();
    if (!render || !render->HasWindow()) {
      state.SkipWithError("no window opened");
      break;
    }
    render->SetVsync(false);
    render->SetPauseWhenInactive(false);
    if (quality == 3) {
      render->SetAutoQuality(true);
    } else {
      render->SetAutoQuality(false);
      render->SetQuality(static_cast<GrassQuality>(quality));
    }
    // The frame time the game sees is the real one: Auto measures it.
    const int settle = quality == 3 ? kAutoSettleFrames : kSettleFrames;
    auto last = Clock::now();
    for (int f = 0; f < settle; ++f) {
      auto now = Clock::now();
      world.Step(std::min(0.1f, std::chrono::duration<float>(now - last).count()));
      last = now;
    }
    std::vector<double> ms;
    ms.reserve(kTimedFrames);
    for (int f = 0; f < kTimedFrames; ++f) {
      auto t0 = Clock::now();
      world.Step(std::min(0.1f, std::chrono::duration<float>(t0 - last).count()));
      last = t0;
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const RenderStats& s = render->Stats();
    state.counters["frame_median_ms"] = FirstLevelRun::Percentile(ms, 0.5);
    state.counters["frame_p90_ms"] = FirstLevelRun::Percentile(ms, 0.9);
    state.counters["blades"] = static_cast<double>(s.counts.grassInstances);
    state.counters["drawCalls"] = s.counts.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.counts.triangles);
    state.counters["grassStep"] = render->AutoStep();
    state.counters["renderScale"] = render->RenderScale();
    state.counters["samples"] = s.samples;
    world.DestroyAll();
  }
  Application::SetHeadless(true);
  static const char* kNames[] = {"low", "medium", "high", "auto"};
  state.SetLabel(std::string("level ") + std::to_string(level) + " " + kNames[quality]);
}
BENCHMARK(BM_LevelFrameInWindow)
    ->ArgsProduct({{1, 2, 3, 4}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
