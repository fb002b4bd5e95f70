#pragma once
// Reading data files as JSON, with messages fit for the file's author.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class JsonText {
 public:
  // `label` names the file in messages ("scenes/level1.json").
  static Result<nlohmann::json> Parse(const std::string& text, const std::string& label);
  static Result<nlohmann::json> ReadFile(const std::filesystem::path& path, const std::string& label);
  // What a value is, for "expected ..., got ..." messages: `a string "abc"`, `a list`.
  static std::string Brief(const nlohmann::json& value);
  // A number that converts to a finite float (a double beyond the float range does not,
  // and converting it anyway is undefined).
  static bool FitsFloat(const nlohmann::json& value);
  // For a list with one entry per letter of `components` ("xyz", "rgba"), what is wrong
  // with the first entry that is a number a float cannot hold ("component y 1e+308 is out
  // of range for a 32-bit float"); empty when there is none, or when the value is not such
  // a list (the caller then names the shape it expected).
  static std::string FloatComponentProblem(const nlohmann::json& value, std::string_view components);
  // The words for a number a float cannot hold: "1e+308 is out of range for a 32-bit float".
  static std::string FloatRange(const nlohmann::json& number);
};

}  // namespace platform
