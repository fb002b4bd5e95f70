#pragma once
// A handle to one running tween, for setting its options right after it is started
// (fluent: Tween::Move(o, p, 1).SetEase(Ease::Linear).OnComplete(...)) and for killing it.
// Once the tween has finished or was killed the handle does nothing and reads inactive.
#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace platform {

class TweenSystem;
struct TweenRecord;

class TweenHandle {
 public:
  TweenHandle() = default;

  // Seconds before the tween begins; it takes its start value when the delay ends.
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetEase(Ease ease);
  // `count` rounds in all (-1: forever). A Yoyo of 2 goes there and back.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs once, after the final value is applied; never for a killed tween or one whose
  // target was destroyed.
  TweenHandle& OnComplete(std::function<void()> callback);

  // Stops the tween where it is, without its callback.
  void Kill();
  bool IsActive() const;

 private:
  friend class TweenSystem;
  TweenHandle(TweenSystem* system, uint64_t serial, uint32_t index, uint32_t generation)
      : system_(system), serial_(serial), index_(index), generation_(generation) {}
  TweenRecord* Record() const;

  TweenSystem* system_ = nullptr;
  uint64_t serial_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace platform
