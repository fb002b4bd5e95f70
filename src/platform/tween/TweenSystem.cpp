#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/tween/TweenMotion.h"

namespace platform {

namespace {
struct LiveSystem {
  const TweenSystem* system;
  uint64_t serial;
};
// Handles may outlive their world; they check here before touching a system.
struct LiveSystems {
  std::vector<LiveSystem> systems;
};
std::vector<LiveSystem>& Live() { return Runtime::Current().Get<LiveSystems>().systems; }
// Process-wide, unlike the list: a handle kept past its Runtime must not match a system
// of the next one that happens to sit at the same address.
uint64_t gNextSerial = 1;

// A component also counts as gone once its owner is being destroyed. The casts rely on
// targetIsComponent, which NewRecord sets from the real type.
bool TargetGone(const TweenRecord& r, Object& target) {
  if (r.targetIsComponent) {
    auto& c = static_cast<Component&>(target);
    return c.IsBeingDestroyed() || c.Owner().IsBeingDestroyed();
  }
  return static_cast<SceneObject&>(target).IsBeingDestroyed();
}
}  // namespace

TweenSystem::TweenSystem() : serial_(gNextSerial++) {
  Live().push_back({this, serial_});
  active_.reserve(64);
  completed_.reserve(64);
}

TweenSystem::~TweenSystem() {
  std::erase_if(Live(), [this](const LiveSystem& l) { return l.system == this; });
}

// The address alone is not enough: a new system may be allocated where a destroyed one was, and
// only the serial tells them apart.
bool TweenSystem::IsLive(const TweenSystem* system, uint64_t serial) {
  for (const auto& l : Live())
    if (l.system == system && l.serial == serial) return true;
  return false;
}

TweenSystem& TweenSystem::Of(World& world) {
  auto* s = world.System<TweenSystem>();
  assert(s && "the tween module is not installed in this world");
  return *s;
}

World& TweenSystem::WorldOf(Object& target) {
  if (auto* c = dynamic_cast<Component*>(&target)) return c->GetWorld();
  return static_cast<SceneObject&>(target).GetWorld();
}

TweenRecord& TweenSystem::NewRecord(TweenKind kind, Object& target, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  TweenRecord& r = records_[index];
  // The generation must survive the reset, or an old handle to this slot could match the new
  // tween.
  uint32_t generation = r.generation;
  r = TweenRecord{};
  r.generation = generation;
  r.self = index;
  r.inUse = r.running = true;
  r.kind = kind;
  r.target = target.Id();
  r.targetIsComponent = dynamic_cast<Component*>(&target) != nullptr;
  r.duration = std::max(0.0f, duration);
  // Each tween gets its own shake sequence; unsigned arithmetic wraps, and the low bit keeps the
  // generator's state from being 0.
  seed_ = seed_ * 1664525u + 1013904223u;
  r.rng = seed_ | 1u;
  active_.push_back(index);
  return r;
}

TweenHandle TweenSystem::HandleOf(const TweenRecord& record) {
  return TweenHandle(this, serial_, record.self, record.generation);
}

TweenRecord* TweenSystem::Find(uint32_t index, uint32_t generation) {
  if (index >= records_.size()) return nullptr;
  TweenRecord& r = records_[index];
  return r.inUse && r.running && r.generation == generation ? &r : nullptr;
}

void TweenSystem::Kill(TweenRecord& r) {
  // A second kill must not raise the generation again or touch a tween that has already finished.
  if (!r.running) return;
  r.running = false;
  ++r.generation;
  dirty_ = true;
}

int TweenSystem::KillTarget(const Object& target) {
  int n = 0;
  // Kill only marks records and leaves active_ alone, so it can be called inside this loop.
  for (uint32_t i : active_) {
    TweenRecord& r = records_[i];
    if (r.running && r.target == target.Id()) {
      Kill(r);
      ++n;
    }
  }
  return n;
}

size_t TweenSystem::RunningCount() const {
  size_t n = 0;
  for (uint32_t i : active_) n += records_[i].running ? 1 : 0;
  return n;
}

void TweenSystem::Finish(TweenRecord& r, uint32_t index, Object&) {
  r.running = false;
  ++r.generation;
  dirty_ = true;
  // The slot is queued, not called, and keeps its callback until OnAnimate has applied the other
  // tweens.
  if (r.onComplete) completed_.push_back(index);
}

void TweenSystem::Advance(TweenRecord& r, uint32_t index, Object& target, float dt) {
  if (r.duration <= 0) {
    // Without a duration there are no rounds to play, so the end of the last one is applied at
    // once. An endless tween stays running and applies its end value every frame.
    int last = r.loops < 0 ? 0 : r.loops - 1;
    TweenMotion::ApplyAt(r, target, 1, last);
    if (r.loops >= 0) Finish(r, index, target);
    return;
  }
  r.elapsed += dt;
  // Frame times rarely add up to a duration exactly; a hair short counts as there.
  constexpr float kSlack = 1e-5f;
  if (r.elapsed + kSlack >= r.duration) {
    // A long frame can cover several rounds: with duration 1, elapsed 2.5 and 3 loops from the
    // start, rounds is 2, loopsDone becomes 2 and 0.5 carries over. With 2 loops the tween would
    // finish here.
    double rounds = std::floor((static_cast<double>(r.elapsed) + kSlack) / r.duration);
    if (r.loops >= 0 && r.loopsDone + rounds >= r.loops) {
      r.loopsDone = r.loops;
      TweenMotion::ApplyAt(r, target, 1, r.loops - 1);
      Finish(r, index, target);
      return;
    }
    int64_t whole = static_cast<int64_t>(rounds);
    // Looping forever only needs the parity (for Yoyo), which keeps the count small.
    r.loopsDone = r.loops < 0 ? static_cast<int>((r.loopsDone + whole) % 2) : r.loopsDone + static_cast<int>(whole);
    // The slack can count a round slightly early, leaving a tiny negative remainder that is raised
    // to 0.
    r.elapsed = std::max(0.0f, static_cast<float>(r.elapsed - rounds * r.duration));
    // Makes a shake draw new points for the new round.
    r.segment = -1;
  }
  TweenMotion::ApplyAt(r, target, r.elapsed / r.duration, r.loopsDone);
}

void TweenSystem::OnAnimate(float deltaTime) {
  // First every tween whose delay ends now takes its start value, so tweens starting
  // together all start from the values of the moment, whatever their order.
  size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRecord& r = records_[active_[i]];
    r.step = -1;
    if (!r.running) continue;
    Object* target = Object::Resolve(r.target);
    if (!target || TargetGone(r, *target)) {
      Kill(r);
      continue;
    }
    if (r.started) {
      r.step = deltaTime;
    } else if (r.delay > deltaTime) {
      r.delay -= deltaTime;
    } else {
      // The part of the frame left after the delay is played now: a delay of 0.1 in a frame of
      // 0.25 advances the tween by 0.15.
      r.step = deltaTime - r.delay;
      r.delay = 0;
      r.started = true;
      TweenMotion::Capture(r, *target);
    }
  }
  // Then they apply in start order; tweens started meanwhile (by setters) wait a frame.
  for (size_t i = 0; i < n; ++i) {
    uint32_t index = active_[i];
    TweenRecord& r = records_[index];
    if (!r.running || r.step < 0) continue;
    // Resolved again, because a setter run earlier in this pass may have destroyed the target.
    Object* target = Object::Resolve(r.target);
    if (!target || TargetGone(r, *target)) {
      Kill(r);
      continue;
    }
    Advance(r, index, *target, r.step);
  }
  // Callbacks see every tween of the frame applied; they may start and kill tweens, and
  // destroy targets, so a later callback whose target went meanwhile is dropped.
  for (size_t i = 0; i < completed_.size(); ++i) {
    TweenRecord& r = records_[completed_[i]];
    // Held in a local, so its captures live through the call and are released afterwards, even if
    // the callback is dropped.
    std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    Object* target = Object::Resolve(r.target);
    if (callback && target && !TargetGone(r, *target)) callback();
  }
  completed_.clear();
  // Slots are freed only after the callbacks; a tween started by one could otherwise reuse a
  // finished slot whose callback is still waiting.
  Compact();
}

void TweenSystem::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  // Removal keeps the remaining entries in order, which start-order application depends on.
  std::erase_if(active_, [this](uint32_t i) {
    TweenRecord& r = records_[i];
    if (r.running) return false;
    r.inUse = false;
    // The functions are cleared now, so a pooled record does not keep captured objects alive until
    // its next use.
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getColor = nullptr;
    r.setColor = nullptr;
    r.getVector = nullptr;
    r.setVector = nullptr;
    r.onComplete = nullptr;
    free_.push_back(i);
    return true;
  });
}

}  // namespace platform
