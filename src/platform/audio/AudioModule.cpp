#include "platform/audio/AudioModule.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

// Headless runs never touch a device; a window plays through OpenAL when a device opens
// and is silent (with the same timing) when none does.
void AudioModule::Install(World& world, const Options& options) {
  std::unique_ptr<AudioBackend> backend;
  if (!options.headless) backend = OpenAlAudioBackend::OpenDevice();
  if (!backend) {
    if (!options.headless) Log::Info("audio: silent");
    backend = std::make_unique<SilentAudioBackend>();
  }
  world.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

void AudioModule::Register() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ClipLibrary::RegisterResolver();
}

}  // namespace platform
