#include "platform/core/ShortestFloat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>

namespace platform {

ShortestDecimal Shortest(float value) {
  ShortestDecimal out{"0", 0};
  if (!std::isfinite(value) || value == 0) return out;
  // {fmt} writes the digits in fixed or exponent form as it sees fit ("1e-05",
  // "0.00012", "1.5e+20", "16777216", "1000000000000000"); the digits and the scale
  // are the same whichever it chose.
  char buf[48];
  const auto written = fmt::format_to_n(buf, sizeof buf, "{}", std::fabs(value));
  const std::string_view text(buf, std::min(written.size, sizeof buf));
  const size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  out.digits.clear();
  for (char c : mantissa)
    if (c != '.') out.digits += c;
  out.scale = static_cast<int>(std::min(mantissa.find('.'), mantissa.size()));
  if (e != std::string_view::npos) out.scale += std::atoi(std::string(text.substr(e + 1)).c_str());
  const size_t first = out.digits.find_first_not_of('0');
  out.digits.erase(0, first);
  out.scale -= static_cast<int>(first);
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

}  // namespace platform
