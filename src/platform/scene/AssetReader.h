#pragma once
// The one way the game's data is read: scenes, templates, tuning assets, shaders,
// textures and fonts all come through here as bytes. On a desktop they are files under
// AssetDir; a phone build reads the same names from its package by replacing this
// class's definition, and nothing else.
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace platform {

class AssetReader {
 public:
  // The largest asset is a font of under 1 MiB and a level scene is tens of KiB; a
  // generated level or a bigger font may grow them many times over, but a file past this
  // is no asset of ours, and reading it whole would only exhaust memory.
  static constexpr size_t kMaxBytes = size_t{64} << 20;

  // The bytes of a file below the asset root ("shaders/lit.vert").
  static Result<std::string> Read(const std::string& relative);
  // The bytes of a file named by path: a scene given on the command line, test data.
  // Only a regular file of at most kMaxBytes is read; the failure names the path and
  // what is wrong with it.
  static Result<std::string> ReadPath(const std::filesystem::path& path);
};

}  // namespace platform
