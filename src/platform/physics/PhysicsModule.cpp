#include "platform/physics/PhysicsModule.h"

namespace platform {

void PhysicsModule::Install(World&, const Options&) {}

void PhysicsModule::Register() {}

}  // namespace platform
