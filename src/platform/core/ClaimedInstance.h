#pragma once
// A static singleton that its object registers at creation: the first object created
// while the slot is empty, or after its holder was destroyed, takes it; later ones leave
// it alone (and go on living as ordinary objects). It is a Ref, so "empty or destroyed"
// is the one null test, and readers use it like any Ref.
#include "platform/core/Ref.h"

namespace platform {

template <class T>
class ClaimedInstance : public Ref<T> {
 public:
  using Ref<T>::Ref;

  // Called from the object's OnCreate. True when `self` took the slot.
  bool Claim(T& self) {
    if (*this) return false;
    static_cast<Ref<T>&>(*this) = Ref<T>(self);
    return true;
  }
};

}  // namespace platform
