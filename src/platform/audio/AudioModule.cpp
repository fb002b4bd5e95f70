#include "platform/audio/AudioModule.h"

namespace platform {

void AudioModule::Install(World&, const Options&) {}

void AudioModule::Register() {}

}  // namespace platform
