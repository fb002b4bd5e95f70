#pragma once
// Tells the player that progress could not be written, once for a spell of failures: a
// full disk fails every owner's file at the same moment, and the player needs one short
// message, not one per file. The save steps report every write; the heads-up display
// takes the message to show. Every later save still tries; once each file that failed
// has been written again, a new failure is told again.
#include <optional>
#include <string>

class SaveFailureNotice {
 public:
  // A write of `path`: done, or failed with the system's error number (0 when unknown).
  static void Report(const std::string& path, bool written, int error = 0);
  // The message to show, the first time it is asked after the spell began; else empty.
  static std::optional<std::string> Take();
  // Forgets every failure (a new run, in tests).
  static void Reset();
};
