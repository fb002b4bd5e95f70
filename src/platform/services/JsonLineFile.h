#pragma once
// An append-only file of JSON records, one per line, that the local service clients keep
// in the data directory. Each record reaches the file in one write(2) on an O_APPEND
// descriptor, so a crash leaves at most one partial last line, which readers skip and the
// next append closes off. Past a size the file rotates (NAME.1, NAME.2) so it never grows
// without bound.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Result.h"

namespace platform {

class JsonLineFile {
 public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 1u << 20;
  // Rotated files kept beside the live one; the oldest beyond this is dropped.
  static constexpr int kKeptOldFiles = 2;

  // `within`, when given, is a directory above `path` that the records must not leave:
  // a directory between the two that is a symbolic link is refused, not followed.
  explicit JsonLineFile(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes,
                        std::filesystem::path within = {});

  // Appends `record` as one line, creating the file and its directory when missing. When
  // the line would take the file past the size limit, the file rotates first. With
  // `sync` the data is on disk when this returns. Anything but a regular file at the path
  // (a symbolic link, a FIFO, a directory) is refused untouched, the failure naming it.
  Result<void> Append(const nlohmann::json& record, bool sync);
  // Puts every appended line on disk.
  Result<void> Sync();

  const std::filesystem::path& Path() const { return path_; }
  std::uintmax_t MaxBytes() const { return maxBytes_; }

  // The complete records of `path` in order: a missing file reads empty, a partial last
  // line (a crash mid-write) and lines that are not JSON objects are skipped; a file
  // beyond 64 MiB (never one of ours) reads empty.
  static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& path);
  // NAME.1, NAME.2: where rotation moves older lines (1 is the newer).
  static std::filesystem::path OldFile(const std::filesystem::path& path, int n);

 private:
  Result<void> Rotate();
  Result<void> CheckDirectories() const;

  std::filesystem::path path_;
  std::uintmax_t maxBytes_;
  std::filesystem::path within_;
};

}  // namespace platform
