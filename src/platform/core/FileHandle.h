#pragma once
// An open regular file of the game's own (the log, the lock, the service record files),
// closed with the handle. Opening never follows a symbolic link at the last component,
// so a link planted in the data directory cannot lead a write outside it, and never
// blocks: a FIFO or a device is refused before anything is read or written. A refusal
// names the file and what is in its place.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class FileHandle {
 public:
  enum class Access {
    Read,       // an existing file, read only
    ReadWrite,  // read and written in place; created (0644) when missing
    Append,     // every write goes to the end (read allowed); created (0644) when missing
  };

  // Nothing is truncated here: a caller that wants an empty file calls Truncate once the
  // checks have passed, so a refused path is never emptied. On failure errno is open(2)'s
  // error where the open itself failed (EACCES for a file this user may not use), 0
  // where the path was refused for what it is.
  static Result<FileHandle> Open(const std::filesystem::path& path, Access access);

  FileHandle() = default;
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }
  // The file's size when it was opened.
  uint64_t SizeAtOpen() const { return size_; }

  Result<void> Truncate();
  // All of `bytes`, retrying short writes and interruptions.
  Result<void> WriteAll(std::string_view bytes);
  // Hands the descriptor over to the caller, who closes it; the handle is empty after.
  int Release();

 private:
  FileHandle(int fd, std::filesystem::path path, uint64_t size) : fd_(fd), path_(std::move(path)), size_(size) {}
  int fd_ = -1;
  std::filesystem::path path_;
  uint64_t size_ = 0;
};

}  // namespace platform
