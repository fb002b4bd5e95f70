// Loose loot on the ground: N copies of the game's loot template (its collider, body and
// behaviour as the levels spawn them) released at once over a patch of static ground,
// headless, at 60 frames a second. Each piece pops out, tumbles back down and is handed to
// physics as a level's cut pieces are. Every frame is timed on its own:
//   landing: the first 3 seconds (the pop-out, the hand-over, falling, bouncing, settling),
//   resting: seconds 8 to 10, when the pieces lie still on the ground.
// The pieces are scattered about one per 0.16 square units (a piece covers 0.09), so
// neighbours land on and against each other as they do behind the mower. A cost linear in
// pieces shows as a median per piece that stays flat from 100 to 3,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "FirstLevelRun.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using bench::FirstLevelRun;

constexpr float kFrame = FirstLevelRun::kFrame;
constexpr int kFramesPerSecond = 60;
constexpr int kLandingFrames = 3 * kFramesPerSecond;
constexpr int kRestFrom = 8 * kFramesPerSecond, kRestTo = 10 * kFramesPerSecond;
constexpr float kAreaPerPiece = 0.16f;

void BM_LooseLoot(benchmark::State& state) {
  // An empty scene file would do as well; the run's reset (clocks, generator, data
  // directory) is what matters here.
  FirstLevelRun run("mowfield-loot-bench");
  const int pieces = static_cast<int>(state.range(0));
  std::vector<double> landing, resting;
  double asleep = 0, alive = 0;
  for (auto _ : state) {
    World world;
    run.StartEmpty(world);
    auto& ground = world.CreateObject("Ground");
    ground.SetLayer(Layers::kGround);
    ground.SetPosition({0, -0.02f, 0});
    auto& box = ground.Add<BoxCollider>();
    box.size = {200, 1, 200};
    box.center = {0, -0.5f, 0};
    std::shared_ptr<Template> loot = Template::Load("loot").Value();
    const float side = std::sqrt(kAreaPerPiece * static_cast<float>(pieces));
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < pieces; ++i) {
      Vector3 at{Random::Float(-side / 2, side / 2), 0, Random::Float(-side / 2, side / 2)};
      bodies.push_back(Spawn(*loot, at, loot->Rotation()).Get<RigidBody>());
    }
    for (int f = 0; f < kRestTo; ++f) {
      auto t0 = Clock::now();
      world.Step(kFrame);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      if (f < kLandingFrames) landing.push_back(ms);
      if (f >= kRestFrom) resting.push_back(ms);
    }
    for (RigidBody* rb : bodies) {
      asleep += rb->IsSleeping();
      alive += !rb->IsKinematic();
    }
    world.DestroyAll();
  }
  auto runs = static_cast<double>(state.iterations());
  state.counters["landing_median_ms"] = FirstLevelRun::Percentile(landing, 0.5);
  state.counters["landing_p99_ms"] = FirstLevelRun::Percentile(landing, 0.99);
  state.counters["resting_median_ms"] = FirstLevelRun::Percentile(resting, 0.5);
  state.counters["resting_p99_ms"] = FirstLevelRun::Percentile(resting, 0.99);
  state.counters["landing_us/piece"] = 1000 * FirstLevelRun::Percentile(landing, 0.5) / pieces;
  state.counters["asleep@10s"] = asleep / runs;
  state.counters["dynamic@10s"] = alive / runs;
}
// Three seeded runs each; the figures are over the frames of all three.
BENCHMARK(BM_LooseLoot)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
