/*
 * Settles NaN, the infinities and zero first, then lays the shortest digits out around a decimal
 * point, adding an exponent when the scale is far out.
 */
#include "save/FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/ShortestFloat.h"

std::string FloatText::Format(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  // Shortest round-trip digits and exponent, then the general layout: fixed-point while
  // the decimal exponent stays within max(digits, 9) and not below -3.
  const platform::ShortestDecimal shortest = platform::Shortest(value);
  const std::string& digits = shortest.digits;
  // The value reads as 0.digits times ten to the scale: 0.5 is "5" with scale 0, 1E-05 is "1" with
  // scale -4.
  const int scale = shortest.scale;
  const int count = static_cast<int>(digits.size());
  const bool scientific = scale > std::max(count, 9) || scale < -3;

  std::string out = value < 0 ? "-" : "";
  int digPos = scientific ? 1 : scale;
  int next = 0;
  if (digPos > 0) {
    // Digits that run out before the point are padded with zeros: "12" with scale 4 gives 1200.
    for (int i = 0; i < digPos; ++i) out += next < count ? digits[next++] : '0';
  } else {
    out += '0';
  }
  if (next < count || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    out.append(digits, static_cast<size_t>(next));
  }
  if (scientific) {
    // One less than the scale, since one digit now stands before the point.
    const int exponent = scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
  }
  return out;
}
