#pragma once
// Checks the names that files use for assets stored as files below the asset root, so a
// data file can never reach outside it.
#include <string>

namespace platform {

class AssetName {
 public:
  // Letters, digits, '_', '-', '.', ' ' and '/' between parts; no empty part, no "." or
  // ".." part, not absolute. Returns an empty string when fine, else the problem.
  static std::string Check(const std::string& name);
};

}  // namespace platform
