#pragma once
// Wires the tween module into the frame: its systems and its component and asset types.

namespace platform {

class World;

class TweenModule {
 public:
  // Adds this module's frame systems to a new world.
  static void Install(World& world);
  // Registers this module's component types and asset resolvers (idempotent).
  static void Register();
};

}  // namespace platform
