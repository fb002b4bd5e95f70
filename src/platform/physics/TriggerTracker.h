#pragma once
// Turns the trigger overlaps of each physics step into enter / stay / leave reports and
// sends them to behaviours. Reports are queued first and sent afterwards, each one only
// while both colliders still exist, so a handler may destroy or disable anything. The
// vectors are kept between steps: no allocation in steady state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Collider;

class TriggerTracker {
 public:
  // One overlapping pair: ordered by the colliders' creation serials (sa < sb), so that
  // reports go out in the same order on every run; a and b are their handles.
  struct Pair {
    uint64_t sa, sb;
    uint64_t a, b;
    auto operator<=>(const Pair&) const = default;
  };
  static Pair MakePair(const Object& x, const Object& y) {
    if (y.Serial() < x.Serial()) return MakePair(y, x);
    return {x.Serial(), y.Serial(), Key(x.Id()), Key(y.Id())};
  }
  enum class Ending {
    Now,     // the collider may go away after this call: report before returning
    Queued,  // the collider lives on for a while: report with the next delivery
    Silent,  // no report at all
  };

  static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }

  // The pairs found in this step; the physics world fills it (duplicates allowed).
  std::vector<Pair>& Fresh() { return fresh_; }
  // Queues enter for new pairs, stay for lasting ones and leave for ended ones; the fresh
  // pairs become the current ones.
  void Compare();
  // Ends every current pair of `collider`, with leave reports to both sides unless Silent.
  void End(const Collider& collider, Ending ending);
  // Sends the queued reports. Does nothing while held or while already sending (the
  // running delivery picks up what is queued meanwhile).
  void Deliver();
  void Hold() { ++hold_; }
  void Release() { --hold_; }
  size_t CurrentCount() const { return current_.size(); }

 private:
  enum class Kind : uint8_t { Enter, Stay, Leave };
  struct Report {
    Kind kind;
    uint64_t self, other;
  };
  void Queue(Kind kind, const Pair& p);
  static void Send(Report r);  // by value: handlers may grow the queue

  std::vector<Pair> current_, fresh_, merged_;
  std::vector<Report> queue_;
  size_t sending_ = 0;  // index of the report being sent
  int hold_ = 0;
  bool delivering_ = false;
};

}  // namespace platform
