/*
 * Loads a whole file into a string, with every failure returned as a message.
 */
#include "platform/scene/AssetReader.h"

#include <fstream>
#include <sstream>

#include "platform/scene/AssetDir.h"

namespace platform {

Result<std::string> AssetReader::Read(const std::string& relative) { return ReadPath(AssetDir::File(relative)); }

Result<std::string> AssetReader::ReadPath(const std::filesystem::path& path) {
  std::error_code ec;
  // Opening a directory can succeed on some systems, so it is ruled out first. The error_code form
  // does not throw on a missing path, which then fails at the open below.
  if (std::filesystem::is_directory(path, ec)) return Failure{"cannot read " + path.string() + ": a directory"};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{"cannot open " + path.string()};
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return Failure{"cannot read " + path.string()};
  return s.str();
}

}  // namespace platform
