#pragma once
// The outcome of reading a data file: a value, or one message that names the file, the
// object path and the field at fault. Callers must look at it; nothing is thrown.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct LoadError {
  std::string message;
};

template <class T>
class [[nodiscard]] LoadResult {
 public:
  LoadResult(T value) : v_(std::move(value)) {}
  LoadResult(LoadError error) : v_(std::move(error)) {}

  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() {
    assert(Ok());
    return std::get<0>(v_);
  }
  const T& Value() const {
    assert(Ok());
    return std::get<0>(v_);
  }
  // Empty when Ok().
  const std::string& Error() const {
    static const std::string none;
    return Ok() ? none : std::get<1>(v_).message;
  }

 private:
  std::variant<T, LoadError> v_;
};

// For operations that produce nothing but may fail.
class [[nodiscard]] LoadStatus {
 public:
  LoadStatus() = default;
  LoadStatus(LoadError error) : error_(std::move(error.message)), failed_(true) {}
  static LoadStatus Success() { return {}; }

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
  bool failed_ = false;
};

}  // namespace platform
