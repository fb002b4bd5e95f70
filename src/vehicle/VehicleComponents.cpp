/*
 * Ties the type names written in scene and config files to the C++ types they create, so a name
 * changed here no longer matches existing files. CharacterConfig goes to ConfigAssets because it
 * is a tuning asset, not a behaviour on an object.
 */
#include "vehicle/VehicleComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ConfigAssets.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Booster.h"
#include "vehicle/Character.h"
#include "vehicle/CharacterConfig.h"
#include "vehicle/LevelUpper.h"
#include "vehicle/SaveManager.h"
#include "vehicle/SimpleCamFollow.h"

using platform::ComponentRegistry;

void VehicleComponents::Register() {
  ComponentRegistry::Register<Character>("Character");
  ComponentRegistry::Register<Booster>("Booster");
  ComponentRegistry::Register<SaveManager>("SaveManager");
  ComponentRegistry::Register<Autopilot>("Autopilot");
  ComponentRegistry::Register<LevelUpper>("LevelUpper");
  ComponentRegistry::Register<SimpleCamFollow>("SimpleCamFollow");
  platform::ConfigAssets::Register<CharacterConfig>("CharacterConfig");
}
