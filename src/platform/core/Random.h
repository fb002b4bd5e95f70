#pragma once
// The one global random generator. The game never seeds it; tests and replays do.
#include <cstdint>

namespace platform {

class Random {
 public:
  // Uniform in [min, max], both inclusive.
  static float Float(float min, float max);
  // Uniform in [min, maxExclusive); returns min when the range is empty.
  static int Int(int min, int maxExclusive);
  // Uniform in [0, 1].
  static float Value() { return Float(0.0f, 1.0f); }
  static void Seed(uint64_t seed);
};

}  // namespace platform
