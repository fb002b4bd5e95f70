/*
 * Clear runs the callbacks stored by OnClear in registration order; none is ever removed, so
 * whatever one captures must outlive it.
 */
#include "platform/scene/AssetCache.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::function<void()>>& Clearers() {
  static std::vector<std::function<void()>> c;
  return c;
}
}  // namespace

void AssetCache::OnClear(std::function<void()> clear) { Clearers().push_back(std::move(clear)); }

void AssetCache::Clear() {
  for (auto& c : Clearers()) c();
}

}  // namespace platform
