/*
 * Holds the registered callbacks in the current Runtime; Clear runs them in registration order and
 * keeps them registered, so it can be called repeatedly.
 */
#include "platform/scene/AssetCache.h"

#include <vector>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct ClearHooks {
  std::vector<std::function<void()>> hooks;
};
std::vector<std::function<void()>>& Clearers() { return Runtime::Current().Get<ClearHooks>().hooks; }
}  // namespace

void AssetCache::OnClear(std::function<void()> clear) { Clearers().push_back(std::move(clear)); }

void AssetCache::Clear() {
  for (auto& c : Clearers()) c();
}

}  // namespace platform
