#include "platform/audio/ClipLibrary.h"

#include <unordered_map>

#include "platform/audio/ClipSynth.h"
#include "platform/scene/AssetRegistry.h"

namespace platform {

std::shared_ptr<AudioClip> ClipLibrary::Get(const std::string& name, std::string* error) {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = ClipSynth::Make(name);
  if (!clip) {
    if (error) *error = "unknown clip '" + name + "'";
    return nullptr;
  }
  cache.emplace(name, clip);
  return clip;
}

void ClipLibrary::RegisterResolver() {
  AssetRegistry::SetResolver<AudioClip>(
      "clip", [](const std::string& name, std::string* error) { return Get(name, error); });
}

}  // namespace platform
