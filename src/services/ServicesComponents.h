#pragma once
// The services folder's component types and click actions, by the names scene files use.
class ServicesComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
