#pragma once
// Reading data files as JSON, with messages fit for the file's author.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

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
};

}  // namespace platform
