/*
 * Gives a world its own tween system; the tween module registers no types.
 */
#include "platform/tween/TweenModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void TweenModule::Install(World& world) { world.AddSystem(std::make_unique<TweenSystem>()); }

void TweenModule::Register() {}

}  // namespace platform
