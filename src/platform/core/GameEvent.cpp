#include "platform/core/GameEvent.h"

#include <algorithm>

namespace platform {

void GameEvent::Subscribe(const Object& owner, Callback callback) {
  subs_.push_back({owner.Id(), std::move(callback)});
  Compact();
}

void GameEvent::Unsubscribe(const Object& owner) {
  for (auto& s : subs_)
    if (s.owner == owner.Id()) s.removed = true;
  Compact();
}

void GameEvent::Raise() {
  ++raising_;
  size_t n = subs_.size();
  for (size_t i = 0; i < n; ++i) {
    if (subs_[i].removed) continue;
    Object* owner = Object::Resolve(subs_[i].owner);
    if (!owner) {
      subs_[i].removed = true;
      continue;
    }
    // An owner destroyed this frame is gone for the game already, though its memory is
    // freed only at the end of the frame.
    if (owner->IsBeingDestroyed()) continue;
    // Copy: the callback may subscribe and grow the vector under us.
    Callback cb = subs_[i].callback;
    cb();
  }
  --raising_;
  Compact();
}

size_t GameEvent::Count() const {
  return static_cast<size_t>(std::count_if(subs_.begin(), subs_.end(), [](const Subscription& s) {
    return !s.removed && Object::Resolve(s.owner) != nullptr;
  }));
}

void GameEvent::Compact() {
  if (raising_ > 0) return;
  std::erase_if(subs_, [](const Subscription& s) { return s.removed || !Object::Resolve(s.owner); });
}

}  // namespace platform
