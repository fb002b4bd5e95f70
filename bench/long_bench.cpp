// Whether the frame grows with what the player has done, and what the largest level costs.
//
// BM_TenMinuteLoop: the seeded autopilot, headless, from the first level on through the
// loop of levels (every level's vehicle drives itself, as with --autopilot) for ten minutes
// of game time at 60 frames a second. Every frame (behaviours, physics steps, routines,
// tweens, scene changes) is timed on its own; the figures are the median and the 99th
// percentile of the first minute and of the tenth, and tenth over first. A frame that grows
// with what was done (stacked loot, spent effects, pieces left lying) shows as a ratio
// well above 1; the game aims to stay within 1.5.
//
// BM_LargestLevel: the last level of the build under the autopilot for two minutes, or
// until it leaves the level (the frame that leaves, which saves the fields and loads the
// next scene, is not counted). MOWFIELD_BENCH_SCENE=<path> plays a scene file instead.
//
// BM_DenseFirstLevel: the first level with every field's densities raised so that the
// level holds at least 500,000 grass points, under the autopilot for two minutes or until
// it leaves the level: the largest field load the game is tuned for, whatever levels the
// build holds. The fields' loot thresholds rise with the density, so a cut area releases
// the loot it releases in the level as authored.
//
// Each benchmark plays its seeded run three times (MOWFIELD_BENCH_RUNS) and keeps every
// frame's fastest time (FastestOf). A frame's time is the game thread's CPU time for it
// (CLOCK_THREAD_CPUTIME_ID): headless, the frame is all game logic, and on a machine
// shared with other work the wall clock would count the time the thread waited for a
// core. peak_rss_mb is the process's peak resident size (getrusage), which only grows:
// run one benchmark per process (--benchmark_filter) for the figure of that benchmark
// alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FirstLevelRun.h"
#include "grass/GrassDrawer.h"
#include "platform/core/Application.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "vehicle/Autopilot.h"

namespace {

using namespace platform;
using bench::AutopilotFlag;
using bench::FirstLevelRun;
using bench::Runs;
constexpr auto Percentile = FirstLevelRun::Percentile;
constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kFramesPerSecond = 60;
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int kLevelFrames = 120 * kFramesPerSecond;
constexpr double kDensePoints = 500000;
double PeakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double StepTimed(World& world) {
  double t0 = ThreadMs();
  world.Step(kFrame);
  return ThreadMs() - t0;
}

size_t GrassPoints(const World& world) {
  size_t n = 0;
  for (GrassDrawer* g : world.FindAll<GrassDrawer>(true)) n += static_cast<size_t>(g->GetAllPoint());
  return n;
}

// The seeded run does the same work in every frame of every run, so the fastest of a few
// runs, frame by frame, is the frame's own cost without the interference of other work on
// the machine (which a single run's medians showed, up to twice over). `play` runs once
// and returns its frame times; the runs must agree on the number of frames.
template <class Play>
std::vector<double> FastestOf(benchmark::State& state, Play play) {
  std::vector<double> best;
  for (int r = 0, runs = Runs(); r < runs; ++r) {
    std::vector<double> times = play();
    if (r == 0) {
      best = std::move(times);
    } else if (times.size() != best.size()) {
      state.SkipWithError("the seeded runs differ");
      return {};
    } else {
      for (size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], times[i]);
    }
  }
  return best;
}

void BM_TenMinuteLoop(benchmark::State& state) {
  FirstLevelRun run("mowfield-long-bench");
  AutopilotFlag flag;
  for (auto _ : state) {
    size_t objects1 = 0, objects10 = 0;
    int sceneChanges = 0;
    std::vector<double> frames = FastestOf(state, [&] {
      World world;
      run.StartScene(world, 1);
      std::vector<double> times;
      times.reserve(10 * kFramesPerMinute);
      int scene = SceneList::ActiveIndex();
      sceneChanges = 0;
      for (int f = 0; f < 10 * kFramesPerMinute; ++f) {
        times.push_back(StepTimed(world));
        if (f == kFramesPerMinute - 1) objects1 = world.ObjectCount();
        if (int now = SceneList::ActiveIndex(); now != scene) {
          scene = now;
          ++sceneChanges;
        }
      }
      // A run that ends elsewhere did other work: its frames cannot be matched.
      if (objects10 != 0 && objects10 != world.ObjectCount()) times.clear();
      objects10 = world.ObjectCount();
      world.DestroyAll();
      return times;
    });
    if (frames.empty()) continue;
    std::vector<double> first(frames.begin(), frames.begin() + kFramesPerMinute);
    std::vector<double> tenth(frames.end() - kFramesPerMinute, frames.end());
    state.counters["min1_median_ms"] = Percentile(first, 0.5);
    state.counters["min1_p99_ms"] = Percentile(first, 0.99);
    state.counters["min10_median_ms"] = Percentile(tenth, 0.5);
    state.counters["min10_p99_ms"] = Percentile(tenth, 0.99);
    state.counters["min10/min1_median"] = Percentile(tenth, 0.5) / Percentile(first, 0.5);
    state.counters["min10/min1_p99"] = Percentile(tenth, 0.99) / Percentile(first, 0.99);
    state.counters["objects@1min"] = static_cast<double>(objects1);
    state.counters["objects@10min"] = static_cast<double>(objects10);
    state.counters["scene_changes"] = sceneChanges;
    state.counters["peak_rss_mb"] = PeakRssMb();
  }
}
BENCHMARK(BM_TenMinuteLoop)->Iterations(1)->Unit(benchmark::kSecond);

// Plays a level that `start` loads into a fresh world, for two minutes or until its scene
// is left, and reports its frames.
template <class Start>
void PlayLevel(benchmark::State& state, Start start) {
  size_t points = 0, objects = 0;
  std::vector<double> frames = FastestOf(state, [&] {
    World world;
    start(world);
    world.Step(kFrame);  // the level's starts run
    std::vector<Ref<GrassDrawer>> fields;
    for (GrassDrawer* g : world.FindAll<GrassDrawer>(true)) fields.emplace_back(g);
    points = GrassPoints(world);
    std::vector<double> times;
    times.reserve(kLevelFrames);
    auto left = [&] { return fields.empty() || !fields.front(); };
    for (int f = 0; f < kLevelFrames && !left(); ++f) {
      double ms = StepTimed(world);
      if (!left()) times.push_back(ms);  // the frame that leaves saves and loads the next scene
    }
    objects = world.ObjectCount();
    world.DestroyAll();
    return times;
  });
  if (frames.empty()) return;
  state.counters["grass_points"] = static_cast<double>(points);
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["max_ms"] = Percentile(frames, 1.0);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_LargestLevel(benchmark::State& state) {
  FirstLevelRun run("mowfield-largest-bench");
  AutopilotFlag flag;
  const char* path = std::getenv("MOWFIELD_BENCH_SCENE");
  for (auto _ : state) {
    int index = -1;
    PlayLevel(state, [&](World& world) {
      if (path && *path)
        run.StartFile(world, path);
      else
        run.StartScene(world, -1);
      index = SceneList::ActiveIndex();
    });
    state.counters["build_index"] = index;
  }
}
BENCHMARK(BM_LargestLevel)->Iterations(1)->Unit(benchmark::kSecond);

// The first level's file with every field's densities scaled by `factor`.
std::string DenseCopy(const std::filesystem::path& dir, double factor) {
  std::ifstream in(AssetDir::File("scenes/mowing.json"));
  nlohmann::json scene = nlohmann::json::parse(in);
  auto visit = [&](auto& self, nlohmann::json& node) -> void {
    if (node.is_object()) {
      if (node.value("type", "") == "GrassDrawer" && node.contains("fields")) {
        auto& fields = node["fields"];
        double points = 1;
        for (const char* key : {"densityX", "densityZ"}) {
          int d = fields.value(key, 10);
          int raised = std::max(1, static_cast<int>(std::ceil(d * factor)));
          fields[key] = raised;
          points *= static_cast<double>(raised) / d;
        }
        int loot = fields.value("needCoundCreateLoot", GrassDrawer().needCoundCreateLoot);
        fields["needCoundCreateLoot"] = std::max(1, static_cast<int>(std::lround(loot * points)));
      }
      for (auto& [key, value] : node.items()) self(self, value);
    } else if (node.is_array()) {
      for (auto& value : node) self(self, value);
    }
  };
  visit(visit, scene);
  std::filesystem::path out = dir / "dense-mowing.json";
  std::ofstream(out) << scene.dump();
  return out.string();
}

void BM_DenseFirstLevel(benchmark::State& state) {
  FirstLevelRun run("mowfield-dense-bench");
  AutopilotFlag flag;
  // The densities count per unit along each axis: points grow with their product.
  double factor = 1;
  {
    World world;
    run.Start(world);
    world.Step(kFrame);
    factor = std::sqrt(kDensePoints / static_cast<double>(std::max<size_t>(GrassPoints(world), 1)));
    world.DestroyAll();
  }
  const std::filesystem::path sceneDir = std::filesystem::temp_directory_path() / "mowfield-dense-scene";
  std::filesystem::create_directories(sceneDir);
  const std::string path = DenseCopy(sceneDir, factor);
  for (auto _ : state) PlayLevel(state, [&](World& world) { run.StartFile(world, path); });
  state.counters["density_factor"] = factor;
  std::filesystem::remove_all(sceneDir);
}
BENCHMARK(BM_DenseFirstLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
