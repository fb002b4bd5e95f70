/*
 * Changes a tween through an index and a generation instead of a pointer to its record. Each call
 * looks the record up again and does nothing when it is not found, so a handle may outlive its
 * tween.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenSystem.h"

namespace platform {

TweenRecord* TweenHandle::Record() const {
  // IsLive is static and gets the serial as well, so the system is checked before system_ is
  // dereferenced.
  if (!system_ || !TweenSystem::IsLive(system_, serial_)) return nullptr;
  return system_->Find(index_, generation_);
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Once the tween has started its delay is over, and a new one is ignored.
  if (auto* r = Record(); r && !r->started) r->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* r = Record()) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto* r = Record()) {
    // Any negative count is stored as -1 and 0 becomes one round: -5 gives -1, 0 gives 1, 3 stays
    // 3.
    r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    r->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto* r = Record()) r->onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill() {
  if (auto* r = Record()) system_->Kill(*r);
}

bool TweenHandle::IsActive() const { return Record() != nullptr; }

}  // namespace platform
