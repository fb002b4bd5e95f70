// The hitches a player sees between levels and at a pause. The seeded autopilot, headless,
// from the first level through the loop of levels until it is back in the first one, at
// 60 frames a second of simulated time. Thirty seconds into each level the game is paused
// and resumed the way the window does it on focus loss or hide (World::SendPause), which
// makes every owner save its file.
//
// For every scene change N (changeN_FROMtoTO_*):
//   fade_out_max_ms   the longest frame from the level exit until the screen is opaque
//   to_play_ms        from the end of the frame that made the screen opaque to the end of
//                     the next level's first frame (the frame that unloads the old scene and
//                     builds the new one, and the frame that starts it)
//   load_frame_ms     of which the frame that unloads the old scene and builds the new one
//   fade_in_max_ms    the longest frame while the next level's fader clears
// and for every level's pause (pauseN_levelL_*): save_ms, the time of the pause notification (all
// saves); and over the run: play_max_ms, the longest frame while a level is in play (the
// pause notifications not counted: they are not frames).
// Times are wall-clock (a save's fsync waits for the disk; its cost is the wait); the
// *_cpu_ms figures are the game thread's CPU time of the same spans, which a machine shared
// with other work disturbs less (the wait for the disk is not in them), and a pause's
// save_queued_ms the time the thread was ready but waited for a core (Linux's schedstat):
// what is left of save_ms besides the two is the wait for the disk. The seeded
// run is played MOWFIELD_BENCH_RUNS times (default 3) and each figure is its median: a
// hitch is a worst case, and the fastest run would hide the waits a player meets.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FirstLevelRun.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/scene/SceneList.h"
#include "platform/ui/Image.h"
#include "ui/UIManager.h"
#include "vehicle/Autopilot.h"

namespace {

using namespace platform;
using bench::AutopilotFlag;
using bench::FirstLevelRun;
using bench::Runs;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kPauseAfterFrames = 30 * 60;
constexpr int kMaxFrames = 40 * 60 * 60;  // the loop takes some seven minutes

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The time this thread has waited, runnable, for a core; 0 where the system does not say.
double QueuedMs() {
  std::ifstream in("/proc/thread-self/schedstat");
  double runNs = 0, waitNs = 0;
  if (!(in >> runNs >> waitNs)) return 0;
  return waitNs * 1e-6;
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The fader's alpha: 0 clear, 1 opaque; 0 where the scene has none.
float FaderAlpha() {
  UIManager* ui = UIManager::instance.Get();
  if (!ui || !ui->fader) return 0;
  return ui->fader->Alpha();
}

struct Change {
  int from = 0, to = 0;
  double fadeOutMax = 0, load = 0, toPlay = 0, toPlayCpu = 0, fadeInMax = 0;
};
struct Pause {
  int level = 0;
  double save = 0, saveCpu = 0, saveQueued = 0;
};
struct Loop {
  std::vector<Change> changes;
  std::vector<Pause> pauses;
  double playMax = 0, playMaxCpu = 0;
};

Loop PlayLoop(FirstLevelRun& run) {
  World world;
  run.StartScene(world, 1);
  Loop loop;
  // The first level fades in as every other does; only the changes are recorded.
  enum class Phase { Play, FadeOut, Opaque, FadeIn } phase = Phase::FadeIn;
  bool first = true;
  int level = SceneList::ActiveIndex();
  int levelFrames = 0;
  bool paused = false;
  Change change;
  for (int f = 0; f < kMaxFrames; ++f) {
    if (phase == Phase::Play && !paused && levelFrames >= kPauseAfterFrames) {
      const auto t0 = Clock::now();
      const double c0 = ThreadMs(), q0 = QueuedMs();
      world.SendPause(true);
      const double cpu = ThreadMs() - c0, queued = QueuedMs() - q0;
      loop.pauses.push_back({level, Ms(t0, Clock::now()), cpu, queued});
      world.SendPause(false);
      paused = true;
    }
    const auto t0 = Clock::now();
    const double c0 = ThreadMs();
    world.Step(kFrame);
    const double cpu = ThreadMs() - c0;
    const double ms = Ms(t0, Clock::now());
    ++levelFrames;
    const float alpha = FaderAlpha();
    const int now = SceneList::ActiveIndex();
    switch (phase) {
      case Phase::Play:
        loop.playMax = std::max(loop.playMax, ms);
        loop.playMaxCpu = std::max(loop.playMaxCpu, cpu);
        if (alpha > 0) {
          phase = Phase::FadeOut;
          change = {level, level};
        }
        break;
      case Phase::FadeOut:
        change.fadeOutMax = std::max(change.fadeOutMax, ms);
        if (alpha >= 1) phase = Phase::Opaque;
        break;
      case Phase::Opaque:
        change.toPlay += ms;
        change.toPlayCpu += cpu;
        // The frame after the one that built the new scene starts it.
        if (now != level && change.to == level) {
          change.to = now;
          change.load = ms;
        } else if (change.to != level) {
          phase = Phase::FadeIn;
          level = now;
          levelFrames = 0;
          paused = false;
        }
        break;
      case Phase::FadeIn:
        if (alpha > 0 && alpha < 1) {
          change.fadeInMax = std::max(change.fadeInMax, ms);
        } else if (alpha <= 0) {
          if (!first) loop.changes.push_back(change);
          first = false;
          phase = Phase::Play;
        }
        break;
    }
    if (phase == Phase::Play && loop.changes.size() >= 2 && level == 1) break;
  }
  world.DestroyAll();
  return loop;
}

void BM_LevelLoopTransitions(benchmark::State& state) {
  FirstLevelRun run("mowfield-transition-bench");
  AutopilotFlag flag;
  for (auto _ : state) {
    std::vector<Loop> loops;
    for (int r = 0, runs = Runs(); r < runs; ++r) {
      loops.push_back(PlayLoop(run));
      if (loops.back().changes.size() != loops.front().changes.size() ||
          loops.back().pauses.size() != loops.front().pauses.size()) {
        state.SkipWithError("the seeded runs differ");
        return;
      }
    }
    // Each figure is its median over the runs.
    auto median = [&](auto figure) {
      std::vector<double> v;
      for (const Loop& l : loops) v.push_back(figure(l));
      return FirstLevelRun::Percentile(v, 0.5);
    };
    Loop best = loops.front();
    best.playMax = median([](const Loop& l) { return l.playMax; });
    best.playMaxCpu = median([](const Loop& l) { return l.playMaxCpu; });
    for (size_t i = 0; i < best.changes.size(); ++i) {
      best.changes[i].fadeOutMax = median([i](const Loop& l) { return l.changes[i].fadeOutMax; });
      best.changes[i].load = median([i](const Loop& l) { return l.changes[i].load; });
      best.changes[i].toPlay = median([i](const Loop& l) { return l.changes[i].toPlay; });
      best.changes[i].toPlayCpu = median([i](const Loop& l) { return l.changes[i].toPlayCpu; });
      best.changes[i].fadeInMax = median([i](const Loop& l) { return l.changes[i].fadeInMax; });
    }
    for (size_t i = 0; i < best.pauses.size(); ++i) {
      best.pauses[i].save = median([i](const Loop& l) { return l.pauses[i].save; });
      best.pauses[i].saveCpu = median([i](const Loop& l) { return l.pauses[i].saveCpu; });
      best.pauses[i].saveQueued = median([i](const Loop& l) { return l.pauses[i].saveQueued; });
    }
    double fadeMax = 0, toPlayMax = 0, pauseMax = 0;
    for (size_t i = 0; i < best.changes.size(); ++i) {
      const Change& c = best.changes[i];
      const std::string key = "change" + std::to_string(i + 1) + "_" + std::to_string(c.from) + "to" +
                              std::to_string(c.to) + "_";
      state.counters[key + "fade_out_max_ms"] = c.fadeOutMax;
      state.counters[key + "load_frame_ms"] = c.load;
      state.counters[key + "to_play_ms"] = c.toPlay;
      state.counters[key + "to_play_cpu_ms"] = c.toPlayCpu;
      state.counters[key + "fade_in_max_ms"] = c.fadeInMax;
      fadeMax = std::max({fadeMax, c.fadeOutMax, c.fadeInMax});
      toPlayMax = std::max(toPlayMax, c.toPlay);
    }
    for (size_t i = 0; i < best.pauses.size(); ++i) {
      const std::string key = "pause" + std::to_string(i + 1) + "_level" + std::to_string(best.pauses[i].level) + "_";
      state.counters[key + "save_ms"] = best.pauses[i].save;
      state.counters[key + "save_cpu_ms"] = best.pauses[i].saveCpu;
      state.counters[key + "save_queued_ms"] = best.pauses[i].saveQueued;
      pauseMax = std::max(pauseMax, best.pauses[i].save);
    }
    state.counters["all_fade_max_ms"] = fadeMax;
    state.counters["all_to_play_max_ms"] = toPlayMax;
    state.counters["all_pause_save_max_ms"] = pauseMax;
    state.counters["play_max_ms"] = best.playMax;
    state.counters["play_max_cpu_ms"] = best.playMaxCpu;
    state.counters["scene_changes"] = static_cast<double>(best.changes.size());
  }
}
BENCHMARK(BM_LevelLoopTransitions)->Iterations(1)->Unit(benchmark::kSecond);

// The largest level (the build's last) alone, for profiling its costs one by one: thirty
// seconds under the autopilot, then a pause's saves, the unload of the scene (its owners
// save on destruction, then its objects go) and a load of it again from what was saved
// (the load frame and the first frame, which starts it). Each iteration plays the level
// afresh from an empty data directory.
void BM_LargestLevelPauseUnloadLoad(benchmark::State& state) {
  FirstLevelRun run("mowfield-transition-largest-bench");
  AutopilotFlag flag;
  std::vector<double> pause, unload, load, pauseCpu, unloadCpu, loadCpu;
  for (auto _ : state) {
    World world;
    run.StartScene(world, -1);
    const int index = SceneList::ActiveIndex();
    for (int f = 0; f < kPauseAfterFrames; ++f) world.Step(kFrame);
    auto t0 = Clock::now();
    double c0 = ThreadMs();
    world.SendPause(true);
    auto t1 = Clock::now();
    double c1 = ThreadMs();
    world.SendPause(false);
    for (int f = 0; f < 60; ++f) world.Step(kFrame);  // something to save again
    auto t2 = Clock::now();
    double c2 = ThreadMs();
    world.UnloadScene();
    auto t3 = Clock::now();
    double c3 = ThreadMs();
    SceneList::Load(index);
    world.Step(kFrame);
    world.Step(kFrame);
    auto t4 = Clock::now();
    double c4 = ThreadMs();
    pause.push_back(Ms(t0, t1));
    unload.push_back(Ms(t2, t3));
    load.push_back(Ms(t3, t4));
    pauseCpu.push_back(c1 - c0);
    unloadCpu.push_back(c3 - c2);
    loadCpu.push_back(c4 - c3);
    world.DestroyAll();
  }
  state.counters["pause_save_ms"] = FirstLevelRun::Percentile(pause, 0.5);
  state.counters["unload_ms"] = FirstLevelRun::Percentile(unload, 0.5);
  state.counters["load_to_play_ms"] = FirstLevelRun::Percentile(load, 0.5);
  state.counters["pause_save_cpu_ms"] = FirstLevelRun::Percentile(pauseCpu, 0.5);
  state.counters["unload_cpu_ms"] = FirstLevelRun::Percentile(unloadCpu, 0.5);
  state.counters["load_to_play_cpu_ms"] = FirstLevelRun::Percentile(loadCpu, 0.5);
}
BENCHMARK(BM_LargestLevelPauseUnloadLoad)->Iterations(5)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
