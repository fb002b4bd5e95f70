#pragma once
// The renderer's sandbox scene built in code, object for object what
// assets/scenes/sandbox.json holds: ground, a 40 x 40 grass field of 160,000 points
// (10 per unit) with a mown patch, a few boxes and other primitives, a camera, a sun and
// the atmosphere. Tests use it without the scene loader.
namespace platform {

class World;

class SandboxBuilder {
 public:
  static constexpr float kFieldSize = 40;
  static constexpr int kFieldDensity = 10;
  // Adds the sandbox's objects to `world` as scene roots and runs their creation handlers.
  static void Build(World& world);
};

}  // namespace platform
