#pragma once
// Runs the game: sets up the data directory, log and systems, boots the first scene and
// drives the frame loop (windowed, or headless with a fixed frame time) until quit.
#include "platform/app/Options.h"

namespace platform {

class Engine {
 public:
  // Returns the process exit status.
  static int Run(const Options& options);
};

}  // namespace platform
