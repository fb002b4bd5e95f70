#pragma once
// A value or the SaveError that prevented it. Callers must look before they take.
#include <cassert>
#include <utility>
#include <variant>

#include "save/SaveError.h"

template <class T>
class [[nodiscard]] SaveResult {
 public:
  SaveResult(T value) : state_(std::move(value)) {}
  SaveResult(SaveError error) : state_(std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  T& Value() & {
    assert(Ok());
    return std::get<0>(state_);
  }
  const T& Value() const& {
    assert(Ok());
    return std::get<0>(state_);
  }
  T&& Value() && {
    assert(Ok());
    return std::get<0>(std::move(state_));
  }
  // Only when !Ok().
  const SaveError& Error() const {
    assert(!Ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, SaveError> state_;
};
