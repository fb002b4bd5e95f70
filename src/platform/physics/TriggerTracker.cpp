#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace platform {

namespace {

ObjectId Unkey(uint64_t key) { return {static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}; }

Collider* Resolve(uint64_t key) { return static_cast<Collider*>(Object::Resolve(Unkey(key))); }

bool InDestroyedTree(const SceneObject& o) {
  for (const SceneObject* s = &o; s; s = s->Parent())
    if (s->IsBeingDestroyed()) return true;
  return false;
}

}  // namespace

void TriggerTracker::Compare() {
  std::sort(fresh_.begin(), fresh_.end());
  fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
  // Merge the two sorted lists: only in fresh = enter, in both = stay, only current = leave.
  size_t i = 0, j = 0;
  while (i < fresh_.size() || j < current_.size()) {
    if (j == current_.size() || (i < fresh_.size() && fresh_[i] < current_[j])) {
      Queue(Kind::Enter, fresh_[i++]);
    } else if (i == fresh_.size() || current_[j] < fresh_[i]) {
      Queue(Kind::Leave, current_[j++]);
    } else {
      Queue(Kind::Stay, fresh_[i]);
      ++i, ++j;
    }
  }
  std::swap(current_, fresh_);
  fresh_.clear();
}

void TriggerTracker::End(const Collider& collider, Ending ending) {
  uint64_t key = Key(collider.Id());
  size_t firstNew = queue_.size();
  auto ended = [&](const Pair& p) {
    if (p.a != key && p.b != key) return false;
    if (ending != Ending::Silent) Queue(Kind::Leave, p);
    return true;
  };
  std::erase_if(current_, ended);
  if (ending == Ending::Silent) return;
  if (ending == Ending::Now && (delivering_ || hold_ > 0)) {
    // Someone up the stack is busy with the queue: send this collider's last reports here
    // and now, while it still exists, and drop the rest of what waits for it. A side whose
    // enter still waits never heard the contact begin, so it hears no leave either; a
    // contact that ended this step is still heard to end.
    const size_t from = delivering_ ? sending_ + 1 : 0;
    auto enterWaits = [&](const Report& r, size_t before) {
      for (size_t q = from; q < before; ++q)
        if (queue_[q].kind == Kind::Enter && queue_[q].self == r.self && queue_[q].other == r.other) return true;
      return false;
    };
    auto involved = [&](const Report& r) { return r.self == key || r.other == key; };
    for (size_t k = from; k < queue_.size(); ++k)
      if (queue_[k].kind == Kind::Leave && involved(queue_[k]) && enterWaits(queue_[k], std::min(k, firstNew)))
        queue_[k].self = 0;
    for (size_t k = from; k < firstNew; ++k) {
      if (!involved(queue_[k])) continue;
      Report r = queue_[k];
      queue_[k].self = 0;
      if (r.kind == Kind::Leave) Send(r);
    }
    for (size_t k = firstNew; k < queue_.size(); ++k) {
      Report r = queue_[k];
      queue_[k].self = 0;  // sent
      Send(r);
    }
    return;
  }
  if (queue_.size() != firstNew) Deliver();
}

void TriggerTracker::Queue(Kind kind, const Pair& p) {
  queue_.push_back({kind, p.a, p.b});
  queue_.push_back({kind, p.b, p.a});
}

void TriggerTracker::Deliver() {
  if (delivering_ || hold_ > 0) return;
  delivering_ = true;
  // By index: handlers may queue more (leaves of colliders they disable).
  for (sending_ = 0; sending_ < queue_.size(); ++sending_) Send(queue_[sending_]);
  queue_.clear();
  delivering_ = false;
}

void TriggerTracker::Send(Report r) {
  if (r.self == 0) return;
  Collider* self = Resolve(r.self);
  Collider* other = Resolve(r.other);
  if (!self || !other || InDestroyedTree(self->Owner())) return;
  SceneObject& owner = self->Owner();
  // By index: a handler may add components to its object.
  for (size_t i = 0; i < owner.Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(owner.Components()[i].get());
    if (!b || !b->IsActiveAndEnabled()) continue;
    switch (r.kind) {
      case Kind::Enter: b->OnTriggerEnter(*other); break;
      case Kind::Stay: b->OnTriggerStay(*other); break;
      case Kind::Leave: b->OnTriggerLeave(*other); break;
    }
    // Only an immediate teardown (scene unload) can free them during a handler.
    if (!Resolve(r.self) || !(other = Resolve(r.other))) return;
  }
}

}  // namespace platform
