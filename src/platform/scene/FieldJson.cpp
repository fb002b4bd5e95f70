#include "platform/scene/FieldJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::field_json {

using nlohmann::json;

json Number(float f) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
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
