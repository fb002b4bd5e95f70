#pragma once
// The default text form of a 32-bit float: the fewest digits that read back as the same
// float, fixed-point unless the exponent is far out ("0.5", "1", "-0", "1E-05",
// "2.5E+37", "NaN", "Infinity").
#include <string>

class FloatText {
 public:
  static std::string Format(float value);
};
