#pragma once
// The grass folder's component types and tuning assets, by the names scene files use.
class GrassComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
