#include "platform/tween/TweenModule.h"

namespace platform {

void TweenModule::Install(World&, const Options&) {}

void TweenModule::Register() {}

}  // namespace platform
