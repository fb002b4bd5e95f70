// What a behaviour costs the frame when it has nothing to do: one empty frame of a world
// holding N objects whose behaviour overrides no per-frame handler, or whose update
// handler is there but the behaviour was disabled after its first frame (a stack of
// carried loot) or before it ever started (it waits for its start), against N that do run
// an update. No systems are installed: the figure is the world's own dispatch.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

class Idle : public Behaviour {};

class Updating : public Behaviour {
 public:
  int updates = 0;

 protected:
  void OnUpdate() override { ++updates; }
};

enum class Kind { Idle, DisabledAfterStart, DisabledBeforeStart, Updating };

void Frame(benchmark::State& state, Kind kind) {
  World world;
  world.MakeCurrent();
  const int n = static_cast<int>(state.range(0));
  std::vector<Updating*> updating;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = world.CreateObject("o");
    if (kind == Kind::Idle)
      o.Add<Idle>();
    else
      updating.push_back(&o.Add<Updating>());
    if (kind == Kind::DisabledBeforeStart) updating.back()->SetEnabled(false);
  }
  world.Step(kFrame);  // starts, and the first calls that find what each class handles
  if (kind == Kind::DisabledAfterStart)
    for (Updating* u : updating) u->SetEnabled(false);
  world.Step(kFrame);
  for (auto _ : state) world.Step(kFrame);
  if (n > 0)  // seconds per object and frame
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  world.DestroyAll();
}

void BM_FrameIdleBehaviours(benchmark::State& state) { Frame(state, Kind::Idle); }
void BM_FrameDisabledAfterStart(benchmark::State& state) { Frame(state, Kind::DisabledAfterStart); }
void BM_FrameDisabledBeforeStart(benchmark::State& state) { Frame(state, Kind::DisabledBeforeStart); }
void BM_FrameUpdatingBehaviours(benchmark::State& state) { Frame(state, Kind::Updating); }
BENCHMARK(BM_FrameIdleBehaviours)->Arg(0)->Arg(5000);
BENCHMARK(BM_FrameDisabledAfterStart)->Arg(5000);
BENCHMARK(BM_FrameDisabledBeforeStart)->Arg(5000);
BENCHMARK(BM_FrameUpdatingBehaviours)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
