#include "platform/app/QuitSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ChildProcess.h"

namespace platform::testing {
namespace {

// In a child: the handlers are the process's, and the second signal ends it.
TEST(QuitSignals, TheFirstSignalAsksToQuitTheSecondEndsAtOnce) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      QuitSignals::Install();
      if (QuitSignals::Received() != 0) ::_exit(10);
      ::raise(sig);
      if (QuitSignals::Received() != sig) ::_exit(11);  // still running, the request noted
      ::raise(sig);
      ::_exit(12);  // not reached: the second signal ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
  }
}

}  // namespace
}  // namespace platform::testing
