#include "platform/scene/FieldJson.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/ShortestFloat.h"

namespace platform::field_json {

using nlohmann::json;

// The number a scene file shows for a float: the value of the float's shortest text in
// the layout of printf's %f or %e, whichever is shorter (%f on a tie), so that 0.1f shows
// "0.1". An integer written in full is the float's exact value: 123456789.0f shows
// 123456792, not 123456790.
json Number(float f) {
  if (!std::isfinite(f) || f == 0) return static_cast<double>(f);
  const ShortestDecimal shortest = Shortest(f);
  const int count = static_cast<int>(shortest.digits.size());
  const int exponent = shortest.scale - 1;  // of d.ddd * 10^exponent
  const int scientificLength = count + (count > 1 ? 1 : 0) + 4;  // "e+XX": a float's exponent has two digits
  if (shortest.scale > count && shortest.scale <= scientificLength) return static_cast<double>(f);
  const std::string text = shortest.digits + "e" + std::to_string(exponent - (count - 1));
  const double magnitude = std::strtod(text.c_str(), nullptr);
  return std::signbit(f) ? -magnitude : magnitude;
}

json Angles(Vector3 e) {
  auto round = [](float a) {
    float r = static_cast<float>(std::round(static_cast<double>(a) * 1e4) / 1e4);
    return Number(r >= 360.0f ? r - 360.0f : r);
  };
  return json::array({round(e.x), round(e.y), round(e.z)});
}

bool ReadNumbers(const json& j, float* out, size_t n) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!JsonText::FitsFloat(j[i])) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

std::string ShapeOrRange(const json& j, std::string_view components, const std::string& expected) {
  std::string range = JsonText::FloatComponentProblem(j, components);
  return range.empty() ? expected + ", got " + JsonText::Brief(j) : range;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadColor(const json& j, Color& c) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    c = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  float ch[4] = {0, 0, 0, 1};
  if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !ReadNumbers(j, ch, j.size())) return false;
  c = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

}  // namespace platform::field_json
