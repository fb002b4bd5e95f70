#pragma once
// Adds the platform's frame systems (physics, tweens, audio, rendering...) to a world.
// The game loop and the test harness both go through here, so tests run the same frame.
#include "platform/app/Options.h"

namespace platform {

class World;

class Systems {
 public:
  static void Install(World& world, const Options& options);
  // Registers every platform component type and asset resolver by name (idempotent).
  static void RegisterComponents();
};

}  // namespace platform
