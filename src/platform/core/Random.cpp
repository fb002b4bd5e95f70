/*
 * Draws uniform floats and integers from one 64-bit Mersenne Twister held as state of the current
 * Runtime, so a seed lasts only as long as that Runtime.
 */
#include "platform/core/Random.h"

#include <random>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Generator {
  std::mt19937_64 engine{std::random_device{}()};
};
std::mt19937_64& Engine() { return Runtime::Current().Get<Generator>().engine; }
}  // namespace

float Random::Float(float min, float max) {
  if (max < min) std::swap(min, max);
  // 24 random bits over [0, 2^24] give exactly representable steps that include both ends.
  uint64_t r = Engine()() % ((1u << 24) + 1);
  float t = static_cast<float>(r) / static_cast<float>(1u << 24);
  float v = min + (max - min) * t;
  // Rounding in the scaling above can land just over max, so the result is capped.
  return v > max ? max : v;
}

int Random::Int(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  std::uniform_int_distribution<int64_t> d(min, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(d(Engine()));
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

}  // namespace platform
