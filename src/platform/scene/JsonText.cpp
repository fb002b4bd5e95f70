/*
 * Parses JSON text and words the complaints about values in it. ReadFile gets the bytes through
 * AssetReader and hands them to Parse; both return a Failure that starts with the label. The other
 * functions judge or describe a value already parsed, so that callers can build their own
 * messages.
 */
#include "platform/scene/JsonText.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/AssetReader.h"

namespace platform {

Result<nlohmann::json> JsonText::Parse(const std::string& text, const std::string& label) {
  // The parser reports its position only through an exception; it stays in here.
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Failure{label + ": not valid JSON: " + e.what()};
  }
}

Result<nlohmann::json> JsonText::ReadFile(const std::filesystem::path& path, const std::string& label) {
  auto bytes = AssetReader::ReadPath(path);
  if (!bytes) return Failure{label + ": " + bytes.Error()};
  return Parse(bytes.Value(), label);
}

// Compared as a double, before narrowing: 1e308 is finite but above FLT_MAX, so it is refused.
bool JsonText::FitsFloat(const nlohmann::json& v) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= FLT_MAX;
}

std::string JsonText::FloatRange(const nlohmann::json& number) {
  return number.dump() + " is out of range for a 32-bit float";
}

std::string JsonText::FloatComponentProblem(const nlohmann::json& v, std::string_view components) {
  if (!v.is_array() || v.size() != components.size()) return {};
  // Entries that are not numbers are passed over; the caller reports those as a wrong shape.
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].is_number() && !FitsFloat(v[i])) return "component " + std::string(1, components[i]) + " " + FloatRange(v[i]);
  return {};
}

std::string JsonText::Brief(const nlohmann::json& v) {
  // Cuts to 37 bytes plus three dots, so at most 40 are shown.
  auto shorten = [](std::string s) { return s.size() > 40 ? s.substr(0, 37) + "..." : s; };
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: return "a string " + shorten(v.dump());
    case nlohmann::json::value_t::array: return "a list of " + std::to_string(v.size());
    case nlohmann::json::value_t::object: return "an object " + shorten(v.dump());
    default: return "a number " + shorten(v.dump());
  }
}

}  // namespace platform
