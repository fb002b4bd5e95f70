/*
 * Hooks effects into the engine: Install gives a world its own FxSystem, and Register enters
 * particle systems and animators in the component registry by name.
 */
#include "platform/fx/FxModule.h"

#include <memory>

#include "platform/core/World.h"
#include "platform/fx/Animator.h"
#include "platform/fx/FxSystem.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void FxModule::Install(World& world) { world.AddSystem(std::make_unique<FxSystem>()); }

void FxModule::Register() {
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animator>("Animator");
}

}  // namespace platform
