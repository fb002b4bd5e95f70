// The renderer's CPU side. Submitting the sandbox scene each frame (cameras, culling,
// grass chunk thinning: what the GL renderer is then handed), per grass quality; the
// first level with its contact shadows and without; and cutting 700 points of a
// 1,000,000-point grass cloud, with the bytes the GPU is sent for it against the 32 MB a
// whole-buffer upload would send. Heap allocations are counted, so "no allocation per
// frame" shows as a number. Runs headless: no GL is needed.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "FirstLevelRun.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/app/Systems.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/FxSystem.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/PointCloud.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SandboxBuilder.h"
#include "GameRegistration.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneList.h"
#include "platform/storage/DataDir.h"
#include "grass/GrassDrawer.h"
#include "vehicle/Autopilot.h"
#include "world/LootDrop.h"


namespace {

using namespace platform;

void BM_SubmitSandbox(benchmark::State& state) {
  Log::SetEcho(false);
  Application::SetHeadless(true);
  Screen::SetSize(1280, 720);
  Systems::RegisterComponents();
  World world;
  world.MakeCurrent();
  Systems::Install(world);
  SandboxBuilder::Build(world);
  auto* render = world.System<RenderSystem>();
  render->SetQuality(static_cast<GrassQuality>(state.range(0)));
  render->BuildDrawList();  // first arrangement of the field's chunks
  uint64_t before = gAllocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(&render->BuildDrawList());
  const auto& c = render->BuildDrawList().counts;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
  state.counters["drawCalls"] = c.drawCalls;
  state.counters["grassRanges"] = c.grassRanges;
  state.counters["blades"] = static_cast<double>(c.grassInstances);
  state.counters["triangles"] = static_cast<double>(c.triangles);
  state.SetLabel(state.range(0) == 0 ? "low" : state.range(0) == 1 ? "medium" : "high");
}
BENCHMARK(BM_SubmitSandbox)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The first level after 60 s of a seeded autopilot (the loot of a minute's mowing lying
// about and stacked in the bag), submitted from the main camera each iteration: the draw
// calls it costs and the CPU time of building them, with the contact shadows (second
// argument 1) or without. No GL: the GL side's cost follows the draw call count, and the
// shadows add one instanced draw of `shadows` discs a pass.
void BM_SubmitFirstLevelAfterAutopilot(benchmark::State& state) {
  bench::FirstLevelRun run("mowfield-render-bench");
  Screen::SetSize(1280, 720);
  constexpr float kFrame = bench::FirstLevelRun::kFrame;
  {
    World world;
    run.Start(world);
    if (state.range(0) > 0)
      for (GrassDrawer* field : world.FindAll<GrassDrawer>()) field->needCoundCreateLoot = static_cast<int>(state.range(0));
    world.FindFirst<Autopilot>()->Engage();
    for (int f = 0; f < 60 * 60; ++f) world.Step(kFrame);
    auto* render = world.System<RenderSystem>();
    // A builder of its own, as the render system's is, with the shadows as the case says.
    FrameBuilder builder;
    DrawList list;
    builder.SetContactShadows(state.range(1) != 0);
    const FxSystem* fx = FxSystem::Of(world);
    const GrassLodParams lod = render->LodParams();
    builder.Build(render->Registry(), fx, lod, list);
    uint64_t before = gAllocations.load();
    for (auto _ : state) {
      builder.Build(render->Registry(), fx, lod, list);
      benchmark::DoNotOptimize(&list);
    }
    const auto& c = list.counts;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
    state.counters["drawCalls"] = c.drawCalls;
    state.counters["meshes"] = c.meshes;
    state.counters["culledMeshes"] = c.culledMeshes;
    state.counters["shadows"] = c.shadows;
    state.counters["pieces"] = static_cast<double>(world.FindAll<LootDrop>().size());
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    world.DestroyAll();
  }
}
BENCHMARK(BM_SubmitFirstLevelAfterAutopilot)
    ->ArgNames({"loot", "shadows"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({5, 1})
    ->Args({5, 0})
    ->Unit(benchmark::kMicrosecond);

// A 100 x 100 unit field at 10 points per unit; brushes of radius 1.5 (about 700 points)
// laid out in rows 3 units apart, each cut once.
constexpr int kSide = 1000;
constexpr float kSpacing = 0.1f;
constexpr float kBrush = 1.5f;

std::vector<std::vector<uint32_t>> Brushes() {
  std::vector<std::vector<uint32_t>> out;
  const int r = static_cast<int>(kBrush / kSpacing);
  for (float cz = 1.6f; cz + kBrush < kSide * kSpacing; cz += 3.0f)
    for (float cx = 1.6f; cx + kBrush < kSide * kSpacing; cx += 3.0f) {
      std::vector<uint32_t> ids;
      int ix = static_cast<int>(cx / kSpacing), iz = static_cast<int>(cz / kSpacing);
      for (int x = ix - r - 1; x <= ix + r + 1; ++x)
        for (int z = iz - r - 1; z <= iz + r + 1; ++z) {
          float dx = x * kSpacing - cx, dz = z * kSpacing - cz;
          if (dx * dx + dz * dz <= kBrush * kBrush) ids.push_back(static_cast<uint32_t>(x * kSide + z));
        }
      out.push_back(std::move(ids));
    }
  return out;
}

void BM_CutPointsOfAMillion(benchmark::State& state) {
  auto cloud = PointCloud::Create(kSide * kSide);
  for (int x = 0; x < kSide; ++x)
    for (int z = 0; z < kSide; ++z)
      cloud->SetPoint(static_cast<uint32_t>(x * kSide + z), {x * kSpacing, 0, z * kSpacing}, {0.2f, 0.5f, 0.1f, 1},
                      Vector3::Up(), {1, 1});
  cloud->EnsureLayout();
  const auto brushes = Brushes();
  std::vector<PointCloud::SlotRange> ranges;
  ranges.reserve(4096);
  size_t next = 0;
  int64_t cutPoints = 0, bytes = 0, rangeCount = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (next == brushes.size()) {
      state.PauseTiming();
      for (uint32_t id = 0; id < cloud->Count(); ++id) cloud->SetCut(id, false);
      cloud->TakeDirtyRanges(ranges);
      next = 0;
      state.ResumeTiming();
    }
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    for (uint32_t id : brushes[next]) cloud->SetCut(id, true);
    // What the GL renderer does next frame: one glBufferSubData per range.
    cloud->TakeDirtyRanges(ranges);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    cutPoints += static_cast<int64_t>(brushes[next].size());
    for (const auto& r : ranges) bytes += static_cast<int64_t>(r.count) * sizeof(PointInstance);
    rangeCount += static_cast<int64_t>(ranges.size());
    ++next;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["points/cut"] = static_cast<double>(cutPoints) / n;
  state.counters["uploadKB/cut"] = static_cast<double>(bytes) / n / 1024.0;
  state.counters["ranges/cut"] = static_cast<double>(rangeCount) / n;
  state.counters["wholeBufferKB"] = static_cast<double>(cloud->Count()) * sizeof(PointInstance) / 1024.0;
  state.counters["allocs/cut"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_CutPointsOfAMillion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
