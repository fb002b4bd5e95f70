#pragma once
// Reads a regular file front to back in pieces, so that a large file need not be held
// whole. Opening never blocks: a FIFO, a device or a directory is refused.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/core/Result.h"

namespace platform {

class FileReader {
 public:
  static Result<FileReader> Open(const std::filesystem::path& path);
  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&&) = delete;
  FileReader(const FileReader&) = delete;
  ~FileReader();

  // The file's size when it was opened.
  uint64_t Size() const { return size_; }
  // Up to `n` bytes into `dst`: how many were read, 0 at the end, -1 on an error.
  ptrdiff_t Read(void* dst, size_t n);

 private:
  FileReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace platform
