#include "platform/fx/FxRandom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
// Seeds for the effects made in a run, one after the other: a run repeats its particles.
struct Seeds {
  uint32_t counter = 0x2545F491u;
};
uint32_t NextSeed() {
  uint32_t& counter = Runtime::Current().Get<Seeds>().counter;
  counter = counter * 1664525u + 1013904223u;
  return counter;
}
}  // namespace

FxRandom::FxRandom() : FxRandom(NextSeed()) {}

float FxRandom::Unit() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  // 24 bits fit a float exactly, so the largest result stays below 1.
  return static_cast<float>(s_ >> 8) * (1.0f / 16777216.0f);
}

Vector3 FxRandom::OnSphere() {
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 6.2831853f);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// Volume grows with the radius cubed; without the cube root, points would crowd the centre.
Vector3 FxRandom::InBall() { return OnSphere() * std::cbrt(Unit()); }

}  // namespace platform
