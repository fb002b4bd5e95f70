// Does pooling pay for the game's short-lived objects? For each of the loot piece, the
// clippings effect and the floating price text, a batch of 16 copies is put into play and
// taken out again every two frames, once by spawning and destroying them and once through
// a PoolingSystem that activates and deactivates warm copies. Both sides run the same two
// headless frames of a world with the platform's systems installed (physics, audio, fx,
// tweens), so the difference is what taking in and out costs, physics bodies included.
// Figures are per object put into play and taken out; allocations likewise.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GameRegistration.h"
#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/storage/DataDir.h"
#include "pool/PoolingSystem.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBatch = 16;
const char* const kTemplates[] = {"loot", "grass_clippings", "price_text"};

struct BenchWorld {
  BenchWorld() {
    Log::SetEcho(false);
    dir = std::filesystem::temp_directory_path() / "mowfield-pool-bench";
    std::filesystem::create_directories(dir);
    DataDir::Override(dir);
    static bool registered = false;
    if (!registered) {
      Systems::RegisterComponents();
      GameRegistration::RegisterAll();
      registered = true;
    }
    Time::Reset();
    Random::Seed(3);
    Application::SetHeadless(true);
    world.MakeCurrent();
    Systems::Install(world);
    // A floor for the loot to land on, as in a level.
    world.Step(kFrame);
  }
  ~BenchWorld() {
    world.DestroyAll();
    DataDir::ClearOverride();
    std::filesystem::remove_all(dir);
  }
  Vector3 Spot(int i) const { return {static_cast<float>(i % 4) * 2.0f, 0.5f, static_cast<float>(i / 4) * 2.0f}; }

  std::filesystem::path dir;
  World world;
};

void Report(benchmark::State& state, uint64_t allocations) {
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetLabel(kTemplates[state.range(0)]);
  state.counters["allocs/object"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations() * kBatch));
  state.counters["us/object"] = benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpawnDestroy(benchmark::State& state) {
  BenchWorld b;
  auto tpl = Template::Load(kTemplates[state.range(0)]).Value();
  std::vector<SceneObject*> live;
  live.reserve(kBatch);
  uint64_t before = gAllocations.load();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) live.push_back(&Spawn(*tpl, b.Spot(i), tpl->Rotation()));
    b.world.Step(kFrame);
    for (SceneObject* o : live) Destroy(*o);
    live.clear();
    b.world.Step(kFrame);
  }
  Report(state, gAllocations.load() - before);
}

void BM_Pooled(benchmark::State& state) {
  BenchWorld b;
  auto tpl = Template::Load(kTemplates[state.range(0)]).Value();
  SceneObject& o = b.world.CreateUnbornObject("Pool");
  auto& pool = o.Add<PoolingSystem>();
  pool.CreateAllPrefabsOnStart = true;
  PoolingSystem::PoolingItems item;
  item.prefab.value = tpl;
  item.amount = kBatch;
  pool.poolingItems.push_back(item);
  b.world.Awaken(o);
  b.world.Step(kFrame);
  std::vector<SceneObject*> live;
  live.reserve(kBatch);
  // One warm round so that the first handling of each copy is not measured.
  const std::string& name = tpl->Name();
  for (int i = 0; i < kBatch; ++i) live.push_back(pool.InstantiateAPS(name, b.Spot(i), tpl->Rotation()));
  b.world.Step(kFrame);
  for (SceneObject* c : live) PoolingSystem::DestroyAPS(c);
  live.clear();
  b.world.Step(kFrame);
  uint64_t before = gAllocations.load();
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) live.push_back(pool.InstantiateAPS(name, b.Spot(i), tpl->Rotation()));
    b.world.Step(kFrame);
    for (SceneObject* c : live) PoolingSystem::DestroyAPS(c);
    live.clear();
    b.world.Step(kFrame);
  }
  Report(state, gAllocations.load() - before);
}

// The two idle frames alone, to subtract from both.
void BM_TwoFramesOnly(benchmark::State& state) {
  BenchWorld b;
  for (auto _ : state) {
    b.world.Step(kFrame);
    b.world.Step(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_SpawnDestroy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pooled)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoFramesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
