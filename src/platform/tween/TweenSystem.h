#pragma once
// Advances every tween of one world in the animate slot of the frame, with scaled time.
// Tweens apply in the order they were started, so of two tweens on one value the later
// one wins each frame; a tween whose target is destroyed stops silently; completion
// callbacks run after all tweens of the frame have applied their values. Records are
// pooled: a steady stream of tweens allocates nothing per frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenRecord.h"

namespace platform {

class Object;
class World;

class TweenSystem final : public FrameSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // The world's tween system (installed by TweenModule).
  static TweenSystem& Of(World& world);
  // The world that `target` (a scene object or a component) lives in.
  static World& WorldOf(Object& target);

  // A fresh record bound to `target`, after every tween started before it. Fill in its
  // values before the next animate pass.
  TweenRecord& NewRecord(TweenKind kind, Object& target, float duration);
  TweenHandle HandleOf(const TweenRecord& record);
  // Stops every tween bound to `target`, without callbacks; returns how many.
  int KillTarget(const Object& target);
  size_t RunningCount() const;
  // Records ever made (running or pooled); stays flat while tweens come and go.
  size_t PoolSize() const { return records_.size(); }

  void OnAnimate(float deltaTime) override;

 private:
  friend class TweenHandle;
  static bool IsLive(const TweenSystem* system, uint64_t serial);
  TweenRecord* Find(uint32_t index, uint32_t generation);
  void Kill(TweenRecord& r);
  void Advance(TweenRecord& r, uint32_t index, Object& target, float dt);
  void Finish(TweenRecord& r, uint32_t index, Object& target);
  void Compact();

  std::deque<TweenRecord> records_;  // a deque, so records stay put while the pool grows
  std::vector<uint32_t> active_;     // start order
  std::vector<uint32_t> free_;
  std::vector<uint32_t> completed_;
  uint64_t serial_;
  uint32_t seed_ = 0x9e3779b9u;
  bool dirty_ = false;
};

}  // namespace platform
