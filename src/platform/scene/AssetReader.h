#pragma once
// The one way the game's data is read: scenes, templates, tuning assets, shaders,
// textures and fonts all come through here as bytes. On a desktop they are files under
// AssetDir; a phone build reads the same names from its package by replacing this
// class's definition, and nothing else.
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace platform {

class AssetReader {
 public:
  // The bytes of a file below the asset root ("shaders/lit.vert").
  static Result<std::string> Read(const std::string& relative);
  // The bytes of a file named by path: a scene given on the command line, test data.
  // The failure names the path.
  static Result<std::string> ReadPath(const std::filesystem::path& path);
};

}  // namespace platform
