#include "platform/app/Systems.h"

#include "platform/core/World.h"

namespace platform {

void Systems::Install(World& world, const Options& options) {
  (void)world;
  (void)options;
  // One line per platform system, in frame-slot order of their work.
}

void Systems::RegisterComponents() {
  // One line per platform module.
}

}  // namespace platform
