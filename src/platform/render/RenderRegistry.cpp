/*
 * Finds a world's render registry through its RenderSystem, so the registry is reached without
 * globals.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace platform {

RenderRegistry* RenderRegistry::Of(World& world) {
  auto* system = world.System<RenderSystem>();
  return system ? &system->Registry() : nullptr;
}

}  // namespace platform
