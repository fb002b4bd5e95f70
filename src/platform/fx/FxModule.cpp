#include "platform/fx/FxModule.h"

namespace platform {

void FxModule::Install(World&, const Options&) {}

void FxModule::Register() {}

}  // namespace platform
