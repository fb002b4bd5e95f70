#pragma once
// Registers the object pool's component types.
class PoolComponents {
 public:
  static void Register();
};
