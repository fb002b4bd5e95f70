/*
 * Connects scene loading to the platform: Install gives a world its own SceneLoader, Register sets
 * up the template resolver.
 */
#include "platform/scene/SceneModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Template.h"

namespace platform {

void SceneModule::Install(World& world) { world.AddSystem(std::make_unique<SceneLoader>(world)); }

void SceneModule::Register() { Template::RegisterResolver(); }

}  // namespace platform
