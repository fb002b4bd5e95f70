#pragma once
// Where the game's data files (scenes, templates, tuning assets, shaders) live:
// $MOWFIELD_ASSETS when set (an installed binary), else the source tree's assets/ that
// the build names. Tests may point it at a directory of their own.
#include <filesystem>
#include <string>

namespace platform {

class AssetDir {
 public:
  static std::filesystem::path Path();
  // A file below the asset root ("templates/loot.json").
  static std::filesystem::path File(const std::string& relative) { return Path() / relative; }
  // Replaces the root until ClearOverride; drops every cached template and tuning asset.
  static void Override(const std::filesystem::path& dir);
  static void ClearOverride();
};

}  // namespace platform
