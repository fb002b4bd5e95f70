#pragma once
// Floats where decimal text is easy to get wrong: signed zeros, subnormals, the powers of
// ten where a layout turns from fixed to exponent (1e-7..1e-4, 1e15..1e22), integers on
// and past the float's exact range, the extremes, the infinities and NaN; each also
// negated. Then a spread of bit patterns over every exponent.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/BitCast.h"

namespace float_cases {

inline std::vector<float> Awkward() {
  using L = std::numeric_limits<float>;
  const float table[] = {
      0.0f, L::denorm_min(), 2 * L::denorm_min(), 1.541428E-44f, 1e-40f, 1.1754942E-38f, L::min(), 1e-38f,
      1e-7f, 1.5e-7f, 9.9999994e-7f, 1e-6f, 2.5e-6f, 9.99999e-6f, 1e-5f, 1.00001e-5f, 1e-4f, 0.00012345f, 0.001f,
      0.1f, 1.0f / 3.0f, 0.5f, 0.7f, 1.0f, 2.0f, 7.0f, 100.0f, 1000.0f, 65536.0f, 123456.7f, 999999.9f, 1e6f,
      1e7f, 1.2345678e7f, 16777215.0f, 16777216.0f, 16777218.0f, 1e8f, 123456789.0f, 999999999.0f, 1e9f,
      2147483648.0f, 1e10f, 1e12f, 1e14f, 1e15f, 1.5e15f, 1e16f, 1e17f, 1e18f, 1e19f, 1e20f, 1e21f, 1e22f,
      9.999999e22f, 1e23f, 2.5e37f, L::max(), L::infinity(), L::quiet_NaN()};
  std::vector<float> out;
  for (float f : table) {
    out.push_back(f);
    out.push_back(-f);
  }
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    out.push_back(platform::BitCast<float>(bits));
    out.push_back(platform::BitCast<float>(bits | 0x80000000u));
  }
  return out;
}

}  // namespace float_cases
