#include "platform/render/RenderModule.h"

namespace platform {

void RenderModule::Install(World&, const Options&) {}

void RenderModule::Register() {}

}  // namespace platform
