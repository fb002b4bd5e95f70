// Whether the frame grows with what the player has done, and what the largest level costs.
//
// BM_TenMinuteLoop: the seeded autopilot, headless, from the first level on through the
// loop of levels (every level's vehicle drives itself, as with --autopilot) for ten minutes
// of game time at 60 frames a second. Every frame (behaviours, physics steps, routines,
// tweens, scene changes) is timed on its own; the figures are the median and the 99th
// percentile of the first minute and of the tenth, and tenth over first. A frame that grows
// with what was done (stacked loot, spent effects, pieces left lying) shows as a ratio
// above 1.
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
// A frame's time is the game thread's CPU time for it (CLOCK_THREAD_CPUTIME_ID): headless,
// the frame is all game logic, and on a machine shared with other work the wall clock
// would count the time the thread waited for a core. peak_rss_mb is the process's peak
// resident size (getrusage), which only grows: run one benchmark per process
// (--benchmark_filter) for the figure of that benchmark alone.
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
using bench::FirstLevelRun;
constexpr auto Percentile = FirstLevelRun::Percentile;
constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kFramesPerSecond = 60;
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int kLevelFrames = 120 * kFramesPerSecond;
constexpr double kDensePoints = 500000;

// Every vehicle of the run drives itself, the next level's too.
struct AutopilotFlag {
  AutopilotFlag() { Application::SetGameFlags({Autopilot::kFlag}); }
  ~AutopilotFlag() { Application::SetGameFlags({}); }
};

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

void BM_TenMinuteLoop(benchmark::State& state) {
  FirstLevelRun run("mowfield-long-bench");
  AutopilotFlag flag;
  for (auto _ : state) {
    World world;
    run.StartScene(world, 1);
    std::vector<double> first, tenth;
    first.reserve(kFramesPerMinute);
    tenth.reserve(kFramesPerMinute);
    size_t objects1 = 0;
    int scene = SceneList::ActiveIndex(), sceneChanges = 0;
    for (int f = 0; f < 10 * kFramesPerMinute; ++f) {
      double ms = StepTimed(world);
      if (f < kFramesPerMinute) first.push_back(ms);
      if (f >= 9 * kFramesPerMinute) tenth.push_back(ms);
      if (f == kFramesPerMinute - 1) objects1 = world.ObjectCount();
      if (int now = SceneList::ActiveIndex(); now != scene) {
        scene = now;
        ++sceneChanges;
      }
    }
    state.counters["min1_median_ms"] = Percentile(first, 0.5);
    state.counters["min1_p99_ms"] = Percentile(first, 0.99);
    state.counters["min10_median_ms"] = Percentile(tenth, 0.5);
    state.counters["min10_p99_ms"] = Percentile(tenth, 0.99);
    state.counters["min10/min1_median"] = Percentile(tenth, 0.5) / Percentile(first, 0.5);
    state.counters["min10/min1_p99"] = Percentile(tenth, 0.99) / Percentile(first, 0.99);
    state.counters["objects@1min"] = static_cast<double>(objects1);
    state.counters["objects@10min"] = static_cast<double>(world.ObjectCount());
    state.counters["scene_changes"] = sceneChanges;
    state.counters["peak_rss_mb"] = PeakRssMb();
    world.DestroyAll();
  }
}
BENCHMARK(BM_TenMinuteLoop)->Iterations(1)->Unit(benchmark::kSecond);

// Plays the loaded level for two minutes or until its scene is left.
void PlayLevel(benchmark::State& state, World& world) {
  world.Step(kFrame);  // the level's starts run
  std::vector<Ref<GrassDrawer>> fields;
  for (GrassDrawer* g : world.FindAll<GrassDrawer>(true)) fields.emplace_back(g);
  state.counters["grass_points"] = static_cast<double>(GrassPoints(world));
  std::vector<double> frames;
  frames.reserve(kLevelFrames);
  auto left = [&] { return fields.empty() || !fields.front(); };
  for (int f = 0; f < kLevelFrames && !left(); ++f) {
    double ms = StepTimed(world);
    if (!left()) frames.push_back(ms);  // the frame that leaves saves and loads the next scene
  }
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["max_ms"] = Percentile(frames, 1.0);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_LargestLevel(benchmark::State& state) {
  FirstLevelRun run("mowfield-largest-bench");
  AutopilotFlag flag;
  const char* path = std::getenv("MOWFIELD_BENCH_SCENE");
  for (auto _ : state) {
    World world;
    if (path && *path) {
      run.StartFile(world, path);
    } else {
      run.StartScene(world, -1);
    }
    state.counters["build_index"] = SceneList::ActiveIndex();
    PlayLevel(state, world);
    world.DestroyAll();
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
  for (auto _ : state) {
    World world;
    run.StartFile(world, path);
    PlayLevel(state, world);
    world.DestroyAll();
  }
  state.counters["density_factor"] = factor;
  std::filesystem::remove_all(sceneDir);
}
BENCHMARK(BM_DenseFirstLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
