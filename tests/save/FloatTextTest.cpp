#include "save/FloatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/core/BitCast.h"
#include "support/FloatCases.h"

namespace {

TEST(FloatText, WritesTheDefaultTextForm) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, "0.5"},
      {1.0f, "1"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {-1.5f, "-1.5"},
      {0.1f, "0.1"},
      {100.0f, "100"},
      {1.0f / 3.0f, "0.33333334"},
      {0.0001f, "0.0001"},   // lowest exponent still written in full
      {0.00001f, "1E-05"},
      {123456.7f, "123456.7"},
      {16777216.0f, "16777216"},
      {123456789.0f, "123456790"},  // nine places before the point stay fixed
      {1e9f, "1E+09"},
      {2.5e37f, "2.5E+37"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {-1.541428E-44f, "-1.5E-44"},  // a subnormal: few digits tell it apart
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatText::Format(c.value), c.text) << c.text;
}

TEST(FloatText, EveryTextReadsBackAsTheSameFloat) {
  // A spread of bit patterns over every exponent, subnormals included.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    for (uint32_t sign : {0u, 0x80000000u}) {
      const float f = platform::BitCast<float>(bits | sign);
      const std::string text = FloatText::Format(f);
      char* end = nullptr;
      const float back = std::strtof(text.c_str(), &end);
      ASSERT_EQ(end, text.c_str() + text.size()) << text;
      ASSERT_EQ(platform::BitCast<uint32_t>(back), bits | sign) << text;
    }
  }
}

#if defined(__cpp_lib_to_chars)
// The text as it was formed from the standard library's shortest scientific form, where
// the library has one: the formatter both builds share must give the same bytes.
std::string FromStandardLibrary(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  const int count = static_cast<int>(digits.size());
  const bool scientific = scale > std::max(count, 9) || scale < -3;
  std::string out = value < 0 ? "-" : "";
  int digPos = scientific ? 1 : scale;
  int next = 0;
  if (digPos > 0) {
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
#endif

TEST(FloatText, GivesTheBytesOfTheStandardLibrarysShortestForm) {
#if defined(__cpp_lib_to_chars)
  for (float f : float_cases::Awkward())
    ASSERT_EQ(FloatText::Format(f), FromStandardLibrary(f)) << "bits 0x" << std::hex << platform::BitCast<uint32_t>(f);
#else
  GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#endif
}

}  // namespace
