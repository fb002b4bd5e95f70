#pragma once
// The game UI folder's component types and tuning assets, by the names scene files use.
class UiComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
