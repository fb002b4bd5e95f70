/*
 * Picks the asset root afresh at each call: an override first, then a non-empty MOWFIELD_ASSETS,
 * then the directory fixed at build time. Setting or removing the override also empties the asset
 * caches, which are filled from the old root.
 */
#include "platform/scene/AssetDir.h"

#include <cstdlib>
#include <optional>

#include "platform/scene/AssetCache.h"

#ifndef MOWFIELD_ASSET_DIR
#define MOWFIELD_ASSET_DIR "assets"
#endif

namespace platform {

namespace {
std::optional<std::filesystem::path>& OverridePath() {
  static std::optional<std::filesystem::path> p;
  return p;
}
}  // namespace

std::filesystem::path AssetDir::Path() {
  if (OverridePath()) return *OverridePath();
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
