#pragma once
// Keeps the suspended routines of one world and resumes those that are due.
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Behaviour;

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait; returns an empty handle if it finished already.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  // Safe from inside the routine being stopped: its frame is destroyed once it suspends.
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour& owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes every routine that was waiting when the pass began and is due now.
  void ResumeDue();
  size_t Count() const;

 private:
  struct Entry {
    uint64_t id;
    const Behaviour* owner;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  void Resume(size_t index);
  void Compact();

  std::vector<Entry> entries_;  // in the order of their ids
  uint64_t nextId_ = 1;
  int depth_ = 0;
  bool garbage_ = false;  // stopped entries wait to be removed
};

}  // namespace platform
