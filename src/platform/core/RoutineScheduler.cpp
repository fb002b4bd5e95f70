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
  Compact();
  return IsRunning({id}) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(size_t index) {
  Routine::Handle h = entries_[index].handle;
  uint64_t id = entries_[index].id;
  entries_[index].running = true;
  ++depth_;
  h.resume();
  --depth_;
  // The vector may have grown while the routine ran: find the entry again by id.
  for (auto& e : entries_) {
    if (e.id != id) continue;
    e.running = false;
    if (h.done() || e.stopped) {
      h.destroy();
      e.handle = {};
      e.stopped = true;
    }
    break;
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_) {
    if (e.id != handle.id || e.stopped) continue;
    e.stopped = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  Compact();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& e : entries_) {
    if (e.owner != &owner || e.stopped) continue;
    e.stopped = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.stopped; });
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
  if (depth_ > 0) return;  // never move entries while a routine is on the stack
  std::erase_if(entries_, [](const Entry& e) { return e.stopped && !e.running; });
}

}  // namespace platform
