#pragma once
// A static multicast event without arguments. A subscription is tied to its owner: from
// the moment Destroy is called on the owner (or an ancestor) it is never called again,
// whether or not it unsubscribed.
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameEvent {
 public:
  using Callback = std::function<void()>;

  void Subscribe(const Object& owner, Callback callback);
  // Removes every subscription of `owner`.
  void Unsubscribe(const Object& owner);
  // Calls the subscribers present when the raise began, in subscription order. Those
  // unsubscribed or destroyed meanwhile are skipped.
  void Raise();
  // Live subscriptions (owners still alive).
  size_t Count() const;

 private:
  struct Subscription {
    ObjectId owner;
    Callback callback;
    bool removed = false;
  };
  std::vector<Subscription> subs_;
  int raising_ = 0;
  void Compact();
};

}  // namespace platform
