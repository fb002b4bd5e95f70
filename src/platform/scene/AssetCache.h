#pragma once
// The caches of loaded data assets (templates, tuning assets). Each cache registers a
// way to empty itself, so that pointing the asset root elsewhere drops stale entries.
#include <functional>

namespace platform {

class AssetCache {
 public:
  static void OnClear(std::function<void()> clear);
  // Assets already handed out stay alive with their holders; later lookups reload.
  static void Clear();
};

}  // namespace platform
