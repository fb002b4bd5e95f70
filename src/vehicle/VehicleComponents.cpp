#include "vehicle/VehicleComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "vehicle/Autopilot.h"
#include "vehicle/Character.h"
#include "vehicle/JoystickDrive.h"
#include "vehicle/SaveManager.h"

using platform::ComponentRegistry;

void VehicleComponents::Register() {
  ComponentRegistry::Register<Character>("Character");
  ComponentRegistry::Register<JoystickDrive>("JoystickDrive");
  ComponentRegistry::Register<SaveManager>("SaveManager");
  ComponentRegistry::Register<Autopilot>("Autopilot");
}
