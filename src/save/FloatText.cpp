/*
 * Splits a float into its shortest round-trip digits and exponent, then lays them out again as
 * fixed-point or scientific text. NaN, infinities and zeros return early, so the layout steps see
 * only finite, nonzero values.
 */
#include "save/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

std::string FloatText::Format(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";

  // Shortest round-trip digits and exponent, then the general layout: fixed-point while
  // the decimal exponent stays within max(digits, 9) and not below -3.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  (void)ec;
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (c != '.') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The number of digits before the decimal point: 123.5 prints as 1.235e+02, giving digits 1235
  // and scale 3.
  const int scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  const int count = static_cast<int>(digits.size());
  // 0.0001 has scale -3 and stays fixed-point; 0.00001 has scale -4 and becomes 1E-05.
  const bool scientific = scale > std::max(count, 9) || scale < -3;

  std::string out = value < 0 ? "-" : "";
  int digPos = scientific ? 1 : scale;
  int next = 0;
  if (digPos > 0) {
    // Zeros fill places past the last digit: digits 12 with scale 4 give 1200.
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
    const int exponent = scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
  }
  return out;
}
