/*
 * Checks that Number turns a float into the double its shortest decimal text reads as, so that
 * 0.1f is written as 0.1 and not as the digits of a plain widening, 0.10000000149. One test uses a
 * fixed table, the other takes the standard library's conversion as its reference.
 */
#include "platform/scene/FieldJson.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/BitCast.h"
#include "support/FloatCases.h"

namespace platform::field_json {
namespace {

TEST(FieldJsonNumber, IsTheDoubleOfTheFloatsShortestText) {
  using L = std::numeric_limits<float>;
  const struct {
    float value;
    double number;
    const char* text;
  } cases[] = {
      {0.1f, 0.1, "0.1"},
      {-0.0f, -0.0, "-0.0"},
      {1e-7f, 1e-7, "1e-07"},
      {16777216.0f, 16777216.0, "16777216.0"},
      {1e15f, 1e15, "1e+15"},
      {10000.0f, 10000.0, "10000.0"},
      {123456789.0f, 123456792.0, "123456792.0"},  // an integer in full is the exact value
      {1.2345679e11f, 123456790528.0, "123456790528.0"},
      {1e12f, 1e12, "1000000000000.0"},
      {1e22f, 1e22, "1e+22"},
      {L::max(), 3.4028235e38, "3.4028235e+38"},
      {L::denorm_min(), 1e-45, "1e-45"},
  };
  for (const auto& c : cases) {
    const nlohmann::json j = Number(c.value);
    // Compares bits because == would accept 0.0 for -0.0.
    EXPECT_EQ(BitCast<uint64_t>(j.get<double>()), BitCast<uint64_t>(c.number)) << c.text;
    EXPECT_EQ(j.dump(), c.text);
  }
}

TEST(FieldJsonNumber, MatchesTheStandardLibrarysShortestForm) {
#if defined(__cpp_lib_to_chars)
  for (float f : float_cases::Awkward()) {
    // One byte is held back from to_chars for the terminator that strtod needs.
    char buf[32];
    *std::to_chars(buf, buf + sizeof buf - 1, f).ptr = '\0';
    const double expected = std::strtod(buf, nullptr);
    const double got = Number(f).get<double>();
    // A NaN's bits may differ after the trip through text, so being NaN is enough.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << buf;
    } else {
      ASSERT_EQ(BitCast<uint64_t>(got), BitCast<uint64_t>(expected)) << buf;
    }
  }
#else
  GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with";
#endif
}

}  // namespace
}  // namespace platform::field_json
