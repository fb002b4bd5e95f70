#pragma once
// Runs the game: sets up the data directory, log and systems, boots the first scene and
// drives the frame loop (windowed, or headless with a fixed frame time) until quit.
#include <functional>

#include "platform/app/Options.h"

namespace platform {

class Engine {
 public:
  // Returns the process exit status. The run has a Runtime of its own, made first and
  // destroyed last; `registerGame` registers the game's component types and tuning
  // assets into it, after the platform's own.
  static int Run(const Options& options, const std::function<void()>& registerGame = {});
};

}  // namespace platform
