#pragma once
// Ref<T>: the only way one object or component keeps hold of another across frames.
// It reads as null once its target is destroyed (after the end-of-frame destruction).
#include <cassert>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // Null when empty or destroyed.
  T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
  // Reaching through an empty or destroyed handle is a fault of the caller; a debug build
  // stops here, naming the handle's type, instead of crashing later with no message.
  T* operator->() const {
    T* target = Get();
    assert(target && "Ref used while empty or after its target was destroyed");
    return target;
  }
  T& operator*() const {
    T* target = Get();
    assert(target && "Ref used while empty or after its target was destroyed");
    return *target;
  }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsEmpty() const { return id_.generation == 0; }
  void Reset() { id_ = {}; }
  ObjectId Id() const { return id_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace platform
