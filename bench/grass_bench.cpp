// The grass cut: GrassPointSet against the plain list algorithm, on square patches of
// density 10 per unit, with a brush of radius 1.5 driving straight lanes 0.1 units per call
// so that every call cuts a fresh crescent (about 30 points).
#include <benchmark/benchmark.h>

#include <cmath>

#include "../tests/grass/GrassLiteralReference.h"
#include "grass/GrassDrawer.h"
#include "grass/GrassPointSet.h"
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataDir.h"
#include "platform/render/MeshHolder.h"
#include "platform/core/Quaternion.h"

namespace {

using platform::Matrix4;
using platform::Vector3;

constexpr float kRadius = 1.5f;
constexpr float kStep = 0.1f;
constexpr int kDensity = 10;

float SideFor(int64_t points) { return static_cast<float>(std::sqrt(static_cast<double>(points)) / kDensity); }

const Matrix4& Placement() {
  static const Matrix4 m = Matrix4::TRS({3, 0, -2}, platform::Quaternion::Euler(0, 30, 0), {1, 1, 1});
  return m;
}

// Lanes 2 * radius apart across the patch, each driven from edge to edge along local x.
class LanePath {
 public:
  explicit LanePath(float side)
      : side_(side),
        lanes_(std::max(1, static_cast<int>(side / (2 * kRadius)))),
        callsPerLane_(static_cast<int>((side + 2 * kRadius) / kStep)) {}
  // False once every lane has been driven.
  bool Next(Vector3& hit) {
    if (lane_ >= lanes_) return false;
    const Vector3 local{-side_ / 2 - kRadius + step_ * kStep, 0, -side_ / 2 + kRadius + lane_ * 2 * kRadius};
    hit = Placement().MultiplyPoint3x4(local);
    if (++step_ == callsPerLane_) step_ = 0, ++lane_;
    return true;
  }
  void Restart() { lane_ = step_ = 0; }

 private:
  float side_;
  int lanes_, callsPerLane_;
  int lane_ = 0, step_ = 0;
};

GrassPointSet::GridSpec SpecFor(int64_t points) {
  GrassPointSet::GridSpec layout;
  layout.densityX = layout.densityZ = kDensity;
  layout.sizeX = layout.sizeZ = SideFor(points);
  layout.colorBg = platform::Color(0.2f, 0.6f, 0.1f, 1);
  return layout;
}

void Generate(GrassPointSet& set, int64_t points) {
  if (set.Generate(SpecFor(points)) != GrassPointSet::BuildError::None) std::abort();
}

void Generate(GrassLiteralReference& ref, int64_t points) {
  ref = GrassLiteralReference{};
  ref.color_bg = platform::Color(0.2f, 0.6f, 0.1f, 1);
  ref.localToWorld = Placement();
  ref.GenerateGrid(SideFor(points), SideFor(points));
}

void BM_Cut(benchmark::State& state) {
  GrassPointSet set;
  Generate(set, state.range(0));
  LanePath path(SideFor(state.range(0)));
  int counter = 0;
  int64_t cut = 0, rebuilds = 0;
  for (auto _ : state) {
    Vector3 hit;
    if (!path.Next(hit)) {
      state.PauseTiming();
      Generate(set, state.range(0));
      path.Restart();
      path.Next(hit);
      ++rebuilds;
      state.ResumeTiming();
    }
    const auto& r = set.Cut(hit, kRadius, Placement(), 5, counter);
    cut += static_cast<int64_t>(r.cutIds.size());
    benchmark::DoNotOptimize(r.anyCut);
  }
  state.counters["points"] = static_cast<double>(set.GetAllPoint());
  state.counters["cut/call"] = benchmark::Counter(static_cast<double>(cut), benchmark::Counter::kAvgIterations);
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
}

void BM_CutLiteral(benchmark::State& state) {
  GrassLiteralReference ref;
  Generate(ref, state.range(0));
  LanePath path(SideFor(state.range(0)));
  // Untimed: bring the brush fully onto the patch, so that a run of a few iterations times
  // full crescents rather than the lane's ragged start.
  constexpr int kLeadIn = static_cast<int>(3 * kRadius / kStep);
  Vector3 leadIn;
  for (int i = 0; i < kLeadIn && path.Next(leadIn); ++i) ref.Cutter(leadIn, kRadius);
  int64_t cut = 0;
  for (auto _ : state) {
    Vector3 hit;
    if (!path.Next(hit)) {
      state.PauseTiming();
      Generate(ref, state.range(0));
      path.Restart();
      path.Next(hit);
      state.ResumeTiming();
    }
    const int before = ref.number2;
    ref.Cutter(hit, kRadius);
    cut += ref.number2 - before;
  }
  state.counters["points"] = static_cast<double>(ref.GetAllPoint());
  state.counters["cut/call"] = benchmark::Counter(static_cast<double>(cut), benchmark::Counter::kAvgIterations);
}

// Driving over grass already mowed: the common call, which must find nothing quickly.
void BM_CutNothing(benchmark::State& state) {
  GrassPointSet set;
  Generate(set, state.range(0));
  LanePath path(SideFor(state.range(0)));
  int counter = 0;
  // Mow the lanes until a whole pass cuts nothing (points waiting behind a cut neighbour
  // need a later call).
  for (bool any = true; any;) {
    any = false;
    path.Restart();
    for (Vector3 hit; path.Next(hit);) any |= set.Cut(hit, kRadius, Placement(), 5, counter).anyCut;
  }
  path.Restart();
  for (auto _ : state) {
    Vector3 hit;
    if (!path.Next(hit)) {
      path.Restart();
      path.Next(hit);
    }
    if (set.Cut(hit, kRadius, Placement(), 5, counter).anyCut) {
      state.SkipWithError("a pass over mowed lanes cut something");
      break;
    }
  }
  state.counters["points"] = static_cast<double>(set.GetAllPoint());
  state.counters["uncut"] = static_cast<double>(set.UncutCount());
}

void BM_Create(benchmark::State& state) {
  GrassPointSet set;
  for (auto _ : state) {
    Generate(set, state.range(0));
    benchmark::DoNotOptimize(set.GetAllPoint());
  }
  state.counters["points"] = static_cast<double>(set.GetAllPoint());
  state.counters["bytes/point"] = static_cast<double>(set.MemoryBytes()) / set.GetAllPoint();
}

// Memory of a field whose every point has its own colour, normal and length (a restored
// field whose lists are not uniform): the upper bound per point.
void BM_CreateVaried(benchmark::State& state) {
  GrassPointSet source;
  Generate(source, state.range(0));
  GrassPointSet::Lists lists = source.Materialize();
  for (size_t i = 0; i < lists.colors.size(); ++i) {
    lists.colors[i].r = static_cast<float>(i);
    lists.normals[i].x = static_cast<float>(i);
    lists.length[i].x = static_cast<float>(i);
  }
  GrassPointSet set;
  for (auto _ : state) {
    if (set.Load(lists) != GrassPointSet::BuildError::None) std::abort();
  }
  state.counters["points"] = static_cast<double>(set.GetAllPoint());
  state.counters["bytes/point"] = static_cast<double>(set.MemoryBytes()) / set.GetAllPoint();
}

// The whole call the cutting volume makes: the point set's cut plus the field's own work
// (the shared point cloud's cut flags, counters, the cut event). No loot or effect
// templates, so spawning is not in the figure.
class BenchField {
 public:
  explicit BenchField(int64_t points) {
    // A field saves its cut state when it goes: keep that away from the player's saves,
    // and start every field fresh.
    static const auto dir = std::filesystem::temp_directory_path() / "mowfield-grass-bench";
    std::filesystem::remove_all(dir);
    platform::DataDir::Override(dir);
    platform::Log::SetEcho(false);
    platform::SceneObject& o = world_.CreateUnbornObject("Grass");
    o.SetLocalPosition({3, 0, -2});
    o.SetLocalRotation(platform::Quaternion::Euler(0, 30, 0));
    auto& holder = o.Add<platform::MeshHolder>();
    holder.primitive = "plane";
    holder.size = {SideFor(points), 0, SideFor(points)};
    field_ = &o.Add<GrassDrawer>();
    world_.Awaken(o);
  }
  GrassDrawer& Field() { return *field_; }

 private:
  platform::World world_;
  GrassDrawer* field_;
};

void BM_FieldCut(benchmark::State& state) {
  auto bench = std::make_unique<BenchField>(state.range(0));
  LanePath path(SideFor(state.range(0)));
  int64_t cut = 0;
  for (auto _ : state) {
    Vector3 hit;
    if (!path.Next(hit)) {
      state.PauseTiming();
      bench = std::make_unique<BenchField>(state.range(0));
      path.Restart();
      path.Next(hit);
      state.ResumeTiming();
    }
    const int before = bench->Field().number2;
    bench->Field().Cutter(hit, kRadius);
    cut += bench->Field().number2 - before;
  }
  state.counters["points"] = static_cast<double>(bench->Field().GetAllPoint());
  state.counters["cut/call"] = benchmark::Counter(static_cast<double>(cut), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Cut)->Name("Cut")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutLiteral)->Name("CutLiteral")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutLiteral)->Name("CutLiteral")->Arg(1000000)->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CutNothing)->Name("CutNothing")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Create)->Name("Create")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldCut)->Name("FieldCut")->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateVaried)->Name("CreateVaried")->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
