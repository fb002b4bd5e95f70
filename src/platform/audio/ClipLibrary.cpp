/*
 * Hands out synthesized clips by name from a cache held in the current Runtime, and plugs the same
 * lookup into the asset registry, where a null becomes a Failure.
 */
#include "platform/audio/ClipLibrary.h"

#include <unordered_map>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Runtime.h"
#include "platform/scene/AssetRegistry.h"

namespace platform {

namespace {
struct Synthesized {
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> byName;
};
}  // namespace

std::shared_ptr<AudioClip> ClipLibrary::Get(const std::string& name) {
  auto& cache = Runtime::Current().Get<Synthesized>().byName;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = ClipSynth::Make(name);
  // An unknown name is not cached, so asking for it again searches the recipes again.
  if (!clip) return nullptr;
  cache.emplace(name, clip);
  return clip;
}

void ClipLibrary::RegisterResolver() {
  AssetRegistry::SetResolver<AudioClip>(
      "clip", [](const std::string& name) -> Result<std::shared_ptr<AudioClip>> {
        if (auto clip = Get(name)) return clip;
        return Failure{"unknown clip '" + name + "'"};
      });
}

}  // namespace platform
