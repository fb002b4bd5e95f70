#include "platform/ui/UiModule.h"

namespace platform {

void UiModule::Install(World&, const Options&) {}

void UiModule::Register() {}

}  // namespace platform
