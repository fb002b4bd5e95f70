// The hitches a player sees between levels and at a pause. The seeded autopilot, headless,
// from the first level through the loop of levels until it is back in the first one, at
// 60 frames a second of simulated time. Thirty seconds into each level the game is paused
// and resumed the way the window does it on focus loss or hide (World::SendPause), which
// makes every owner save its file.
//
// For every scene change N (changeN_*, level L left for the next one):
//   fade_out_max_ms   the longest frame from the level exit until the screen is opaque
//   to_play_ms        from the end of the frame that made the screen opaque to the end of
//                     the next level's first frame (the frame that unloads the old scene and
//                     builds the new one, and the frame that starts it)
//   load_frame_ms     of which the frame that unloads the old scene and builds the new one
//   fade_in_max_ms    the longest frame while the next level's fader clears
// and for every level's pause (pauseL_*): save_ms, the time of the pause notification (all
// saves); and over the run: play_max_ms, the longest frame while a level is in play (the
// pause notifications not counted: they are not frames).
// Times are wall-clock (a save's fsync waits for the disk; its cost is the wait). The seeded
// run is played MOWFIELD_BENCH_RUNS times (default 3) and each figure is its median: a
// hitch is a worst case, and the fastest run would hide the waits a player meets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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
using bench::FirstLevelRun;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kPauseAfterFrames = 30 * 60;
constexpr int kMaxFrames = 40 * 60 * 60;  // the loop takes some seven minutes

int Runs() {
  const char* v = std::getenv("MOWFIELD_BENCH_RUNS");
  int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 3;
}

struct AutopilotFlag {
  AutopilotFlag() { Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlag() { Application::SetGameFlags({}); }
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The fader's alpha: 0 clear, 1 opaque; 0 where the scene has none.
float FaderAlpha() {
  UIManager* ui = UIManager::instance.Get();
  if (!ui || !ui->fader) return 0;
  return ui->fader->Alpha();
}

struct Change {
  int from = 0, to = 0;
  double fadeOutMax = 0, load = 0, toPlay = 0, fadeInMax = 0;
};
struct Pause {
  int level = 0;
  double save = 0;
};
struct Loop {
  std::vector<Change> changes;
  std::vector<Pause> pauses;
  double playMax = 0;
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
      world.SendPause(true);
      loop.pauses.push_back({level, Ms(t0, Clock::now())});
      world.SendPause(false);
      paused = true;
    }
    const auto t0 = Clock::now();
    world.Step(kFrame);
    const double ms = Ms(t0, Clock::now());
    ++levelFrames;
    const float alpha = FaderAlpha();
    const int now = SceneList::ActiveIndex();
    switch (phase) {
      case Phase::Play:
        loop.playMax = std::max(loop.playMax, ms);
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
    for (size_t i = 0; i < best.changes.size(); ++i) {
      best.changes[i].fadeOutMax = median([i](const Loop& l) { return l.changes[i].fadeOutMax; });
      best.changes[i].load = median([i](const Loop& l) { return l.changes[i].load; });
      best.changes[i].toPlay = median([i](const Loop& l) { return l.changes[i].toPlay; });
      best.changes[i].fadeInMax = median([i](const Loop& l) { return l.changes[i].fadeInMax; });
    }
    for (size_t i = 0; i < best.pauses.size(); ++i)
      best.pauses[i].save = median([i](const Loop& l) { return l.pauses[i].save; });
    double fadeMax = 0, toPlayMax = 0, pauseMax = 0;
    for (size_t i = 0; i < best.changes.size(); ++i) {
      const Change& c = best.changes[i];
      const std::string key = "change" + std::to_string(i + 1) + "_" + std::to_string(c.from) + "to" +
                              std::to_string(c.to) + "_";
      state.counters[key + "fade_out_max_ms"] = c.fadeOutMax;
      state.counters[key + "load_frame_ms"] = c.load;
      state.counters[key + "to_play_ms"] = c.toPlay;
      state.counters[key + "fade_in_max_ms"] = c.fadeInMax;
      fadeMax = std::max({fadeMax, c.fadeOutMax, c.fadeInMax});
      toPlayMax = std::max(toPlayMax, c.toPlay);
    }
    for (size_t i = 0; i < best.pauses.size(); ++i) {
      state.counters["pause" + std::to_string(i + 1) + "_level" + std::to_string(best.pauses[i].level) + "_save_ms"] =
          best.pauses[i].save;
      pauseMax = std::max(pauseMax, best.pauses[i].save);
    }
    state.counters["all_fade_max_ms"] = fadeMax;
    state.counters["all_to_play_max_ms"] = toPlayMax;
    state.counters["all_pause_save_max_ms"] = pauseMax;
    state.counters["play_max_ms"] = best.playMax;
    state.counters["scene_changes"] = static_cast<double>(best.changes.size());
  }
}
BENCHMARK(BM_LevelLoopTransitions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
