#include "platform/scene/SceneModule.h"

namespace platform {

void SceneModule::Install(World&, const Options&) {}

void SceneModule::Register() {}

}  // namespace platform
