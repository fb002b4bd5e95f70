/*
 * Takes an exclusive flock on a file in the data directory and keeps the open descriptor as the
 * lock. Closing the descriptor releases it, so one object owns it at a time and a moved-from
 * object holds -1.
 */
#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

Result<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return Failure{"cannot open the lock file " + path.string() + ": " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return Failure{"the data directory " + dir.string() + " is in use by another running instance of the game"};
    }
    return Failure{"cannot lock " + path.string() + ": " + std::strerror(error)};
  }
  // For a person looking at the directory: which process holds it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Done only once the lock is held, so a refused instance does not erase the holder's number.
  // Failure is ignored because the lock does not depend on the contents.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return DataDirLock(fd);
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    // Releases the lock held so far before taking over the other one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
