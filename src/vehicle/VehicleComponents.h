#pragma once
// The vehicle folder's component types and tuning assets, by the names scene files use.
class VehicleComponents {
 public:
  // Idempotent; call before the first scene loads.
  static void Register();
};
