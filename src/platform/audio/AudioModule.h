#pragma once
// Wires the audio module into the frame: its systems and its component and asset types.
#include "platform/app/Options.h"

namespace platform {

class World;

class AudioModule {
 public:
  // Adds this module's frame systems to a new world.
  static void Install(World& world, const Options& options);
  // Registers this module's component types and asset resolvers (idempotent).
  static void Register();
};

}  // namespace platform
