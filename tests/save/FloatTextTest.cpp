/*
 * Checks the text form of floats in two ways: a table pins the exact text for chosen values, and a
 * sweep parses the text back and compares bits. The table holds the rules for switching to an
 * exponent, which is written with a sign and at least two digits.
 */
#include "save/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <limits>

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
    // Stopping below 0x7f800000, the pattern of infinity, keeps the sweep to finite values; with
    // both signs that is some 57,000 floats.
    for (uint32_t sign : {0u, 0x80000000u}) {
      const float f = std::bit_cast<float>(bits | sign);
      const std::string text = FloatText::Format(f);
      float back = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(ec, std::errc()) << text;
      // Parsing must use up the whole text, not just a number at its start.
      ASSERT_EQ(end, text.data() + text.size()) << text;
      ASSERT_EQ(std::bit_cast<uint32_t>(back), bits | sign) << text;
    }
  }
}

}  // namespace
