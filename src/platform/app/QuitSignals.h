#pragma once
// SIGINT, SIGTERM and SIGHUP (Ctrl-C, a system shutdown, a closed terminal) as a quit
// request: the frame loop finishes its frame and quits the way closing the window does,
// so every owner of saved state writes it. A second such signal ends the process at once,
// for a game that hangs while quitting.
namespace platform {

class QuitSignals {
 public:
  // Installs the handlers. Call before the window opens (its library keeps handlers
  // that are already there).
  static void Install();
  // Puts the default actions back.
  static void Uninstall();
  // The signal that asked to quit, 0 when none has.
  static int Received();
};

}  // namespace platform
