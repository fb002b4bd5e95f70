/*
 * Notes the first quit signal in a flag that Received lets the frame loop poll; the handler itself
 * does no other work.
 */
#include "platform/app/QuitSignals.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {
volatile sig_atomic_t gReceived = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A second signal exits with 128 plus its number, so a second SIGINT (2) gives 130.
void OnSignal(int sig) {
  // Only async-signal-safe calls here.
  if (gReceived != 0) ::_exit(128 + sig);
  gReceived = sig;
}
}  // namespace

void QuitSignals::Install() {
  gReceived = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts are resumed where possible instead of failing with
  // EINTR.
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

void QuitSignals::Uninstall() {
  for (int sig : kSignals) ::signal(sig, SIG_DFL);
  gReceived = 0;
}

int QuitSignals::Received() { return gReceived; }

}  // namespace platform
