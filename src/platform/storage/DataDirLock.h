#pragma once
// One running game per data directory: two instances writing the same saves would each
// overwrite what the other played. Holding the lock is holding an open, flock'ed file in
// the directory; the kernel releases it when the process ends, however it ends, so a
// killed run never leaves the directory locked.
#include <filesystem>

#include "platform/core/Result.h"

namespace platform {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "instance.lock";

  // Takes the lock of `dir` without waiting. Fails when another process (or another
  // DataDirLock of this one) holds it, or when the lock file cannot be made.
  static Result<DataDirLock> Acquire(const std::filesystem::path& dir);

  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
