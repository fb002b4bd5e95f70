/*
 * Opens regular files and owns their descriptors, turning failed system calls into messages that
 * name the path. Open gets the descriptor first and judges the file type afterwards, through fstat
 * on that same descriptor, so the check and later writes concern one file. A moved-from or
 * released handle holds -1, which the destructor and move assignment take as nothing to close.
 */
#include "platform/core/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "of an unknown kind";
}

Failure NotRegular(const std::filesystem::path& path, mode_t mode) {
  if (S_ISLNK(mode)) return Failure{path.string() + " is a symbolic link, which is not followed"};
  return Failure{path.string() + " is not a regular file but " + KindOf(mode)};
}

// The failed open's reason, told by what stands at the path where that says more than
// the error number ("Too many levels of symbolic links" for a link, "No such device or
// address" for a FIFO without a reader).
Failure OpenFailure(const std::filesystem::path& path, int error) {
  struct stat st {};
  Failure failure = ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                        ? NotRegular(path, st.st_mode)
                        : Failure{"cannot open " + path.string() + ": " + std::strerror(error)};
  // lstat and the string building may overwrite errno, so the open's own error is put back for the
  // caller.
  errno = error;
  return failure;
}

int FlagsFor(FileHandle::Access access) {
  switch (access) {
    case FileHandle::Access::Read: return O_RDONLY;
    case FileHandle::Access::ReadWrite: return O_RDWR | O_CREAT;
    case FileHandle::Access::Append: return O_RDWR | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

}  // namespace

Result<FileHandle> FileHandle::Open(const std::filesystem::path& path, Access access) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOCTTY keeps a
  // terminal from becoming the controlling one; both matter before the type check below can run.
  const int flags = FlagsFor(access) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return OpenFailure(path, errno);
  // The handle owns fd from here, so both failure returns below close it.
  FileHandle handle(fd, path, 0);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failure{"cannot look at " + path.string() + ": " + std::strerror(errno)};
  if (!S_ISREG(st.st_mode)) {
    errno = 0;
    return NotRegular(path, st.st_mode);
  }
  handle.size_ = static_cast<uint64_t>(st.st_size);
  return handle;
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), size_(other.size_) {
  other.fd_ = -1;
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this test a self-move would close the descriptor and leave the handle empty.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

FileHandle::~FileHandle() {
  if (fd_ >= 0) ::close(fd_);
}

Result<void> FileHandle::Truncate() {
  if (::ftruncate(fd_, 0) != 0) return Failure{"cannot empty " + path_.string() + ": " + std::strerror(errno)};
  return {};
}

Result<void> FileHandle::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure{"cannot write " + path_.string() + ": " + std::strerror(errno)};
    }
    // After a short write the view moves on: if 4 of 10 bytes went out, the next pass offers the
    // last 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

int FileHandle::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace platform
