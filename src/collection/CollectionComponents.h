#pragma once
// The collection folder's component types, by the names scene files use.
class CollectionComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
