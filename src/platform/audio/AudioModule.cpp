#include "platform/audio/AudioModule.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

// Headless runs never touch a device (nor do windowed ones whose window failed to open:
// the render system, installed first, has turned them headless); otherwise sound plays
// through OpenAL when a device opens and is silent (with the same timing) when none does.
void AudioModule::Install(World& world) {
  std::unique_ptr<AudioBackend> backend;
  const bool headless = Application::IsHeadless();
  if (!headless) backend = OpenAlAudioBackend::OpenDevice();
  if (!backend) {
    if (!headless) Log::Info("audio: silent");
    backend = std::make_unique<SilentAudioBackend>();
  }
  world.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

void AudioModule::Register() {
  ComponentRegistry::Register<AudioSource>("AudioSource");
  ClipLibrary::RegisterResolver();
}

}  // namespace platform
