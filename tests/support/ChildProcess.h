#pragma once
// Runs a piece of a test in a forked child, so that a call which would block for ever
// (a read of a FIFO) fails the test instead of hanging the suite.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace platform::testing {

enum class ChildEnd { Passed, Failed, TimedOut };

// `body` runs in the child; its result is the child's verdict.
inline ChildEnd RunInChild(const std::function<bool()>& body, std::chrono::milliseconds limit) {
  const pid_t pid = ::fork();
  if (pid < 0) return ChildEnd::Failed;
  if (pid == 0) {
    // Whatever happens, the child ends here: an exception let out would run the rest of
    // the suite a second time in the child.
    bool passed = false;
    try {
      passed = body();
    } catch (...) {
    }
    ::_exit(passed ? 0 : 1);
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return ChildEnd::TimedOut;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

}  // namespace platform::testing
