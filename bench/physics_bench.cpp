// The physics step on a loot field: 500 loot-sized boxes (0.3 units) on static ground and
// 20 static triggers of 2 units over them (about 8 boxes in each), each with a behaviour
// that hears its reports. Measured
// resting (the boxes asleep, the usual state of a field of dropped loot) and awake (every
// box woken each step, so the solver works on every resting contact), plus a ray cast and
// a character move in that scene. Heap allocations (ours and Bullet's) are counted per
// operation, so "no allocation per step" shows as a number.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

// Bullet's allocation hook (LinearMath/btAlignedAllocator.h), declared here because only
// the platform library sees Bullet's headers.
void btAlignedAllocSetCustom(void* (*allocFunc)(size_t), void (*freeFunc)(void*));

namespace {
void* CountedAlloc(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void CountedFree(void* p) { std::free(p); }
}  // namespace

namespace {

using namespace platform;

constexpr float kStep = 0.02f;
constexpr int kBoxes = 500;

struct ReportCounter : Behaviour {
  int64_t reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerLeave(Collider&) override { ++reports; }
};

struct LootField {
  World world;
  PhysicsSystem* physics = nullptr;
  std::vector<RigidBody*> boxes;
  std::vector<ReportCounter*> counters;
  CharacterBody* vehicle = nullptr;

  explicit LootField(int triggers = 20, int count = kBoxes) {
    world.MakeCurrent();
    PhysicsModule::Install(world);
    physics = world.System<PhysicsSystem>();
    auto& ground = world.CreateObject("ground");
    ground.SetLayer(8);
    ground.SetPosition({0, -0.5f, 0});
    ground.Add<BoxCollider>().size = {200, 1, 200};
    // Rows of 25 boxes, 0.6 apart, dropped from just above the ground (500: 25 x 20).
    for (int i = 0; i < count; ++i) {
      auto& o = world.CreateObject("loot");
      o.SetPosition({-7.5f + 0.6f * static_cast<float>(i % 25), 0.3f, -6 + 0.6f * static_cast<float>(i / 25)});
      o.Add<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
      boxes.push_back(&o.Add<RigidBody>());
    }
    // 5 x 4 triggers over the field.
    for (int i = 0; i < triggers; ++i) {
      auto& o = world.CreateObject("trigger");
      o.SetPosition({-6 + 3.0f * static_cast<float>(i % 5), 0.5f, -4.5f + 3.0f * static_cast<float>(i / 5)});
      auto& box = o.Add<BoxCollider>();
      box.size = {2, 2, 2};
      box.isTrigger = true;
      counters.push_back(&o.Add<ReportCounter>());
    }
    auto& v = world.CreateObject("vehicle");
    v.SetPosition({0, 1.05f, 20});
    vehicle = &v.Add<CharacterBody>();
    // Let the pile settle and fall asleep.
    for (int i = 0; i < 400; ++i) physics->OnPhysicsWorldStep(kStep);
  }
  int64_t Reports() const {
    int64_t n = 0;
    for (auto* c : counters) n += c->reports;
    return n;
  }
  int Sleeping() const {
    int n = 0;
    for (auto* b : boxes) n += b->IsSleeping();
    return n;
  }
};

void BM_PhysicsStepResting(benchmark::State& state) {
  LootField field(static_cast<int>(state.range(0)));
  int64_t reportsBefore = field.Reports();
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    field.physics->OnPhysicsWorldStep(kStep);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  auto steps = static_cast<double>(state.iterations());
  state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
  state.counters["reports/step"] = static_cast<double>(field.Reports() - reportsBefore) / steps;
  state.counters["asleep"] = field.Sleeping();
}
// The argument is the number of triggers; 0 shows what the triggers cost.
BENCHMARK(BM_PhysicsStepResting)->Arg(20)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAwake(benchmark::State& state) {
  LootField field;
  // The first step after waking moves every box into the broadphase's moving set.
  for (auto* b : field.boxes) b->WakeUp();
  field.physics->OnPhysicsWorldStep(kStep);
  uint64_t allocations = 0;
  for (auto _ : state) {
    for (auto* b : field.boxes) b->WakeUp();
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    field.physics->OnPhysicsWorldStep(kStep);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["asleep"] = field.Sleeping();
}
BENCHMARK(BM_PhysicsStepAwake)->Unit(benchmark::kMicrosecond);

// 4,000 pieces at rest on the ground against the 500 awake ones above: sleeping pieces
// should cost next to nothing, so this should not exceed BM_PhysicsStepAwake.
void BM_PhysicsStepResting4000(benchmark::State& state) {
  LootField field(20, 4000);
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    field.physics->OnPhysicsWorldStep(kStep);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["asleep"] = field.Sleeping();
}
BENCHMARK(BM_PhysicsStepResting4000)->Unit(benchmark::kMicrosecond);

// The loot stacked in a bag: N pieces, each a kinematic body whose box collider is
// switched off, parented to slots of a kinematic carrier that moves every step (with the
// vehicle's character body beside it). /0 is the same scene without the pieces; the
// pieces should add next to nothing to it.
void BM_PhysicsStepCarried(benchmark::State& state) {
  LootField field;
  auto& carrier = field.world.CreateObject("carrier");
  carrier.SetPosition({0, 1, 12});
  carrier.Add<BoxCollider>().size = {1, 0.2f, 1};
  carrier.Add<RigidBody>().SetKinematic(true);
  std::vector<SceneObject*> slots;
  for (int i = 0; i < 6; ++i) {
    auto& slot = field.world.CreateObject("slot", &carrier);
    slot.SetLocalPosition({-0.35f + 0.35f * static_cast<float>(i % 3), 0, i < 3 ? -0.18f : 0.18f});
    slots.push_back(&slot);
  }
  const int pieces = static_cast<int>(state.range(0));
  for (int i = 0; i < pieces; ++i) {
    auto& o = field.world.CreateObject("piece", slots[static_cast<size_t>(i % 6)]);
    o.SetLocalPosition({0, 0.1f * static_cast<float>(i / 6), 0});
    o.SetLocalScale({0.5f, 0.5f, 0.5f});
    auto& rb = o.Add<RigidBody>();
    rb.SetKinematic(true);
    rb.SetUseGravity(false);
    o.Add<BoxCollider>().size = {0.3f, 0.14f, 0.3f};
    o.Get<BoxCollider>()->SetEnabled(false);
  }
  field.physics->OnPhysicsWorldStep(kStep);
  uint64_t allocations = 0;
  float t = 0;
  for (auto _ : state) {
    t += kStep;
    carrier.SetPosition({8 * std::sin(t * 0.5f), 1, 12 + 3 * std::cos(t * 0.5f)});
    carrier.SetRotation(Quaternion::Euler(0, t * 30, 0));
    field.vehicle->Move({0.05f * std::cos(t), 0, 0});
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    field.physics->OnPhysicsWorldStep(kStep);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_PhysicsStepCarried)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The ground checker's cast: straight down onto grass or ground, unlimited.
void BM_CastRayDown(benchmark::State& state) {
  LootField field;
  uint64_t allocations = 0;
  float x = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    auto hit = Physics::CastRay({x, 5, 0}, {0, -1, 0}, Physics::kUnlimited, 320u);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(hit);
    x = x > 7 ? -7 : x + 0.37f;
  }
  state.counters["allocs/cast"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CastRayDown)->Unit(benchmark::kMicrosecond);

// The vehicle's per-frame move, sliding back and forth beside the field.
void BM_CharacterMove(benchmark::State& state) {
  LootField field;
  uint64_t allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    float dir = (frame++ / 100) % 2 ? -1.0f : 1.0f;
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    field.vehicle->Move({dir * 0.1f, 0, 0});
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs/move"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
