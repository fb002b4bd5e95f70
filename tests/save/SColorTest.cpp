/*
 * Pins the text form, platform conversions and member-wise arithmetic of the serializable colour
 * and vector types. The arithmetic inputs are small whole numbers and halves, so each float result
 * is exact and can be compared without a tolerance.
 */
#include "save/SColor.h"

#include <gtest/gtest.h>

#include "save/SVector2.h"
#include "save/SVector3.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

TEST(SColor, TextShowsEachValueInDefaultFloatText) {
  EXPECT_EQ(SColor(1, 0.5f, 0, 1).ToString(), "[1, 0.5, 0, 1]");
  // Negative zero keeps its sign as "-0", and 1e-5f switches to exponent form with a capital E and
  // two exponent digits.
  EXPECT_EQ(SColor(platform::Color(0.25f, -0.0f, 1e-5f, 0.1f)).ToString(), "[0.25, -0, 1E-05, 0.1]");
}

TEST(SColor, ConvertsToAndFromAColourMemberForMember) {
  const platform::Color c(0.1f, 0.2f, 0.3f, 0.4f);
  const SColor s(c);
  EXPECT_EQ(s.r, 0.1f);
  EXPECT_EQ(s.a, 0.4f);
  // Comparing the whole colour is what covers g and b, which are not checked singly above.
  EXPECT_EQ(static_cast<platform::Color>(s), c);
}

TEST(SVector, TextIsTheSameFixedTextWhateverTheValues) {
  EXPECT_EQ(SVector3(1, 2, 3).ToString(), "[x, y, z]");
  EXPECT_EQ(SVector2(4, 5).ToString(), "[x, y, z]");
}

TEST(SVector, ArithmeticIsMemberByMember) {
  const SVector3 a(1, 2, 3), b(0.5f, -1, 4);
  const SVector3 sum = a + b, diff = a - b, neg = -a, left = 2.0f * a, right = a * 2.0f, div = a / 2.0f;
  EXPECT_EQ(sum.x, 1.5f);
  EXPECT_EQ(sum.z, 7);
  EXPECT_EQ(diff.y, 3);
  EXPECT_EQ(neg.z, -3);
  EXPECT_EQ(left.y, 4);
  EXPECT_EQ(right.z, 6);
  EXPECT_EQ(div.x, 0.5f);
  const SVector2 p(1, 2), q(3, 5);
  EXPECT_EQ((p + q).y, 7);
  EXPECT_EQ((p - q).x, -2);
  EXPECT_EQ((-p).y, -2);
  EXPECT_EQ((3.0f * p).y, 6);
  EXPECT_EQ((p * 3.0f).x, 3);
  EXPECT_EQ((q / 2.0f).y, 2.5f);
  EXPECT_EQ(static_cast<platform::Vector3>(SVector3(platform::Vector3(1, 2, 3))), platform::Vector3(1, 2, 3));
  EXPECT_EQ(static_cast<platform::Vector2>(SVector2(platform::Vector2(7, 8))), platform::Vector2(7, 8));
}

}  // namespace
