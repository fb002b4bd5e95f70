#include "save/FloatText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/core/BitCast.h"
#include "platform/core/ShortestFloat.h"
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
// The digits and scale the text was once laid out from: the standard library's shortest
// scientific form, where the library has one. The formatter both builds share must give
// the same, and the layout of them is FloatText's own.
platform::ShortestDecimal FromStandardLibrary(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(end - buf));
  const size_t e = text.find('e');
  platform::ShortestDecimal out;
  out.digits.clear();
  for (char c : text.substr(0, e))
    if (c != '.') out.digits += c;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  out.scale = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return out;
}
#endif

TEST(FloatText, GivesTheBytesOfTheStandardLibrarysShortestForm) {
#if defined(__cpp_lib_to_chars)
  for (float f : float_cases::Awkward()) {
    if (std::isnan(f) || std::isinf(f) || f == 0) continue;  // written by name, not by digits
    const platform::ShortestDecimal ours = platform::Shortest(f), theirs = FromStandardLibrary(f);
    ASSERT_EQ(ours.digits, theirs.digits) << "bits 0x" << std::hex << platform::BitCast<uint32_t>(f);
    ASSERT_EQ(ours.scale, theirs.scale) << "bits 0x" << std::hex << platform::BitCast<uint32_t>(f);
  }
#else
  GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#endif
}

}  // namespace
