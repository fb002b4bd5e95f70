#pragma once
// The world folder's component types and tuning assets, by the names scene files use.
class WorldComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
