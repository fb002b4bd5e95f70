#pragma once
// A file as it stands on disk: device, inode, size and modification time. Whatever
// replaces, moves or rewrites the file (an atomic save by another owner of the same name,
// a damaged file set aside, a copy from outside) gives it another stamp, so an owner can
// tell that its file still holds what it last read or wrote there.
#include <cstdint>
#include <filesystem>
#include <optional>

struct SaveFileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;

  // None when there is no regular file at the path.
  static std::optional<SaveFileStamp> Of(const std::filesystem::path& path);

  bool operator==(const SaveFileStamp&) const = default;
};
