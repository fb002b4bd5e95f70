/*
 * Works out the asset root afresh on each call: the current Runtime's override first, then the
 * environment, then the compiled-in directory. An override is changed before the caches are
 * cleared, so whatever reloads afterwards reads from the new root.
 */
#include "platform/scene/AssetDir.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Runtime.h"
#include "platform/scene/AssetCache.h"

#ifndef MOWFIELD_ASSET_DIR
#define MOWFIELD_ASSET_DIR "assets"
#endif

namespace platform {

namespace {
struct Override {
  std::optional<std::filesystem::path> path;
};
std::optional<std::filesystem::path>& OverridePath() { return Runtime::Current().Get<Override>().path; }
}  // namespace

std::filesystem::path AssetDir::Path() {
  if (OverridePath()) return *OverridePath();
  // An empty variable counts as unset.
  if (const char* env = std::getenv("MOWFIELD_ASSETS"); env && *env) return env;
  return MOWFIELD_ASSET_DIR;
}

void AssetDir::Override(const std::filesystem::path& dir) {
  OverridePath() = dir;
  AssetCache::Clear();
}

void AssetDir::ClearOverride() {
  OverridePath().reset();
  AssetCache::Clear();
}

}  // namespace platform
