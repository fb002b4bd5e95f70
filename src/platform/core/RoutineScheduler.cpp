#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace platform {

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wakeAt = Time::SinceStartPrecise() + seconds_;
  h.promise().afterFrame = Time::FrameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wakeAt = 0;
  h.promise().afterFrame = Time::FrameCount();
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  entries_.push_back({nextId_++, &owner, h});
  uint64_t id = entries_.back().id;
  Resume(entries_.size() - 1);
  bool running = IsRunning({id});
  Compact();
  return running ? RoutineHandle{id} : RoutineHandle{};
}

// Entries are kept in the order of their ids (appended with rising ids, removed in order),
// so an id is found by bisection: a field of loot pieces runs thousands of routines, and a
// walk over all of them for every start made a burst of landings cost their square.
RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint64_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->Find(id);
}

void RoutineScheduler::Resume(size_t index) {
  Routine::Handle h = entries_[index].handle;
  uint64_t id = entries_[index].id;
  entries_[index].running = true;
  ++depth_;
  h.resume();
  --depth_;
  // The vector may have grown while the routine ran: find the entry again by id.
  if (Entry* e = Find(id)) {
    e->running = false;
    if (h.done() || e->stopped) {
      h.destroy();
      e->handle = {};
      e->stopped = true;
      garbage_ = true;
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Entry* e = handle ? Find(handle.id) : nullptr;
  if (e && !e->stopped) {
    e->stopped = true;
    garbage_ = true;
    if (!e->running) {
      e->handle.destroy();
      e->handle = {};
    }
  }
  Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& e : entries_) {
    if (e.owner != &owner || e.stopped) continue;
    e.stopped = true;
    garbage_ = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  const Entry* e = Find(handle.id);
  return e && !e->stopped;
}

void RoutineScheduler::ResumeDue() {
  double now = Time::SinceStartPrecise();
  uint64_t frame = Time::FrameCount();
  // Routines started during this pass have run already; they wait for the next frame.
  uint64_t lastId = nextId_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.id >= lastId || e.stopped || e.running) continue;
    const auto& p = e.handle.promise();
    // The epsilon absorbs the rounding of a clock that sums float frame times.
    if (frame > p.afterFrame && now + 1e-6 >= p.wakeAt) Resume(i);
  }
  Compact();
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Compact() {
  if (depth_ > 0 || !garbage_) return;  // never move entries while a routine is on the stack
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
  garbage_ = false;  // at depth 0 no routine is running, so every stopped entry went
}

}  // namespace platform
