#pragma once
// Timed routines: a behaviour method returning Routine is a coroutine that can wait
// (`co_await WaitSeconds(s)` in scaled time, `co_await NextFrame()`) and is resumed by the
// world in the routines slot of the frame. Start one with Behaviour::StartRoutine: it runs
// at once up to its first wait. It ends with its owner's deactivation or destruction.
//
// A routine's parameters are taken by value. The coroutine keeps its arguments in its own
// frame and runs on after the call that started it has returned, so a reference or a
// view (const std::string&, std::string_view, std::span) would dangle at the first wait.
// Its owner (`this`) is safe: the routine never outlives it. Objects it holds across a
// wait are Refs, which read null once their target is destroyed.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace platform {

class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    // Set by the awaiters: resume once the frame counter passes `afterFrame` and the
    // scaled clock reaches `wakeAt`.
    double wakeAt = 0;
    uint64_t afterFrame = 0;
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine frame to the scheduler, which destroys it.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// Waits `seconds` of scaled time, and always at least until the next frame.
class WaitSeconds {
 public:
  explicit WaitSeconds(float seconds) : seconds_(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  float seconds_;
};

// Waits until the routines slot of the next frame.
class NextFrame {
 public:
  NextFrame() = default;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Names a started routine; empty when none. Stale handles are harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace platform
