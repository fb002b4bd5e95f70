#pragma once
// A private random sequence for effects: particles must not draw from the game's global
// generator, or a change to an effect would change what the game's logic rolls next.
// Each system gets the next seed of a counter kept by the Runtime, so runs repeat exactly.
#include <cstdint>

#include "platform/core/Vector3.h"

namespace platform {

class FxRandom {
 public:
  FxRandom();
  explicit FxRandom(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  // Uniform in [0, 1).
  float Unit();
  // Uniform in [lo, hi]; lo > hi is allowed and read the other way round.
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // A uniformly distributed unit vector.
  Vector3 OnSphere();
  // Uniformly distributed within the unit ball.
  Vector3 InBall();

 private:
  uint32_t s_;
};

}  // namespace platform
