#pragma once
// The fewest decimal digits that read back as a float: the one formatter behind every
// float the game writes as text (scene files, save JSON), so that every build, the web
// one included, writes the same bytes.
#include <string>

namespace platform {

struct ShortestDecimal {
  std::string digits;  // no leading or trailing zeros ("0" for zero)
  int scale = 0;       // |value| = 0.digits * 10^scale
};

// The sign is left out; NaN and the infinities have no digits and give {"0", 0}.
ShortestDecimal Shortest(float value);

}  // namespace platform
