#pragma once
// The outcome of an operation that can fail on outside data (a file, a scene, a value
// from outside): a value, or one message that names what is at fault (file, object,
// field, byte offset as the case may be). Nothing is thrown; callers must look before
// they take. A program's own broken invariant is an assertion, never a Result.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform {

// Why an operation failed, as it will be logged.
struct Failure {
  std::string message;
  // The system's error number when the file could not be reached at all (open or read
  // refused by the system); 0 when the fault is in what was found.
  int error = 0;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}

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
  // Empty when Ok().
  const std::string& Error() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(state_).message;
  }
  // The failure's system error number (see Failure::error); 0 when Ok().
  int ErrorCode() const { return Ok() ? 0 : std::get<1>(state_).error; }

 private:
  std::variant<T, Failure> state_;
};

// For operations that produce nothing but may fail: a default-constructed Result<void>
// is a success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : error_(std::move(failure.message)), code_(failure.error), failed_(true) {}
  static Result Success() { return {}; }

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  // Empty when Ok().
  const std::string& Error() const { return error_; }
  int ErrorCode() const { return code_; }

 private:
  std::string error_;
  int code_ = 0;
  bool failed_ = false;
};

}  // namespace platform
