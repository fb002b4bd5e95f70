#include "platform/scene/AssetReader.h"

#include "platform/scene/AssetDir.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

Result<std::string> AssetReader::Read(const std::string& relative) { return ReadPath(AssetDir::File(relative)); }

Result<std::string> AssetReader::ReadPath(const std::filesystem::path& path) {
  // Regular files only, opened without blocking and read up to the bound: a scene named
  // on the command line may be a FIFO or /dev/zero. Links are followed, unlike in the
  // data directory: an installed asset tree may link a font to the system's copy.
  return AtomicFile::Read(path, kMaxBytes);
}

}  // namespace platform
