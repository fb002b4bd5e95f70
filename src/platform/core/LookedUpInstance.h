#pragma once
// A static singleton found in the scene on first use: the first active T of the current
// world, in hierarchy order, kept until it is destroyed, after which the next use looks
// again. The object itself does nothing to register.
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace platform {

template <class T>
class LookedUpInstance {
 public:
  // Null when no world is current or the scene holds no active T.
  T* Get() {
    if (T* t = found_.Get()) return t;
    World* world = World::CurrentOrNull();
    found_ = world ? world->FindFirst<T>() : nullptr;
    return found_.Get();
  }
  T* operator->() { return Get(); }
  explicit operator bool() { return Get() != nullptr; }

 private:
  Ref<T> found_;
};

}  // namespace platform
