#include "platform/app/Systems.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/World.h"
#include "platform/fx/FxModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/SceneModule.h"
#include "platform/tween/TweenModule.h"
#include "platform/ui/UiModule.h"

namespace platform {

// The order of installation is the order in which systems run within each frame slot:
// input comes from the window (render), physics steps, tweens animate before particles
// and animators, the scene renders before the UI overlay and both before presenting.
void Systems::Install(World& world) {
  RenderModule::Install(world);
  PhysicsModule::Install(world);
  TweenModule::Install(world);
  FxModule::Install(world);
  AudioModule::Install(world);
  UiModule::Install(world);
  SceneModule::Install(world);
}

void Systems::RegisterComponents() {
  SceneModule::Register();
  PhysicsModule::Register();
  RenderModule::Register();
  AudioModule::Register();
  FxModule::Register();
  UiModule::Register();
  TweenModule::Register();
}

}  // namespace platform
