// Spawning copies of a small template (a loot piece: root with a behaviour holding
// references, one child with a component) and advancing tweens, with heap allocations
// counted per operation so that "no allocation per frame" shows as a number.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"


namespace {

using namespace platform;

struct BenchCounter : Behaviour {
  int value = 0;
  void Describe(Fields& f) override { f.Field("value", value); }
};

struct BenchPiece : Behaviour {
  int coast = 1;
  float speed = 1;
  Vector3 velocity;
  Ref<SceneObject> mesh;
  Ref<BenchCounter> counter;
  void Describe(Fields& f) override {
    f.Field("coast", coast);
    f.Field("speed", speed);
    f.Field("velocity", velocity);
    f.Field("mesh", mesh);
    f.Field("counter", counter);
  }
};

std::shared_ptr<Template> LootTemplate() {
  ComponentRegistry::Register<BenchCounter>("BenchCounter");
  ComponentRegistry::Register<BenchPiece>("BenchPiece");
  auto t = Template::FromJson(nlohmann::json::parse(R"({
    "name": "Loot", "rotation": [0, 45, 0], "tag": "Untagged",
    "components": [{"type": "BenchPiece", "fields": {"coast": 3, "speed": 2.5, "velocity": [0, 1, 0],
                    "mesh": {"path": "Loot/Mesh"}, "counter": {"path": "Loot/Mesh"}}}],
    "children": [{"name": "Mesh", "position": [0, 0.25, 0], "components": [{"type": "BenchCounter", "fields": {"value": 7}}]}]
  })"), "bench/loot.json");
  if (!t) std::abort();
  return t.Value();
}

void BM_SpawnSmallTemplate(benchmark::State& state) {
  auto loot = LootTemplate();
  World world;
  world.MakeCurrent();
  int live = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    SceneObject& o = Spawn(*loot, {1, 0, 2}, loot->Rotation());
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(&o);
    if (++live == 1000) {
      state.PauseTiming();
      world.DestroyAll();
      live = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocs/spawn"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_SpawnSmallTemplate)->Unit(benchmark::kMicrosecond);

// N objects, each with a move tween looping forever: one animate pass per iteration.
void BM_TweenFrame(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  world.AddSystem(std::make_unique<TweenSystem>());
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& o = world.CreateObject("o");
    Tween::Move(o, {static_cast<float>(i), 1, 2}, 0.7f).SetLoops(-1, LoopType::Yoyo);
  }
  world.Step(1.0f / 60);
  uint64_t before = gAllocations.load();
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A steady stream of short tweens with callbacks, as loot pieces flying to the bag make:
// 20 start and 20 finish every frame once the pool is warm.
void BM_TweenChurn(benchmark::State& state) {
  World world;
  world.MakeCurrent();
  world.AddSystem(std::make_unique<TweenSystem>());
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 20; ++i) objects.push_back(&world.CreateObject("o"));
  int done = 0;
  auto frame = [&] {
    for (SceneObject* o : objects)
      Tween::Rotate(*o, {0, 90, 0}, 0.05f).OnComplete([&done] { ++done; });
    world.Step(1.0f / 60);
  };
  for (int i = 0; i < 10; ++i) frame();
  uint64_t before = gAllocations.load();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
