#include "platform/storage/DataDirLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/FileHandle.h"
#include "platform/web/WebPage.h"

namespace platform {

Result<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dir) {
  const std::filesystem::path path = dir / kFileName;
#ifdef __EMSCRIPTEN__
  // A page has no flock: the tab that holds the page's Web Lock of the directory (taken
  // before main, by pre.js) is the one instance. Without Web Locks (an address that is
  // not a secure context) every tab plays, as two desktop runs on two directories would.
  if (web::DataDirLockState() == web::LockState::Elsewhere) {
    web::ShowOpenElsewhere();
    return Failure{"the data directory " + dir.string() + " is in use: the game is open in another tab"};
  }
#endif
  // The lock file is only ever a plain file that the game made. Anything else in its
  // place is left for the player to remove: deleting it here could delete a lock that a
  // starting instance has just taken through the same name, and two would run.
  Result<FileHandle> file = FileHandle::Open(path, FileHandle::Access::ReadWrite);
  if (!file) {
    // The fix follows from why (errno as Open left it): something other than a plain file
    // stands there, or the file is not this user's to use; else the message says enough.
    const int error = errno;
    const bool inTheWay = error == 0 || error == ELOOP || error == EISDIR || error == ENXIO;
    const char* fix = error == EACCES || error == EPERM ? "; give this user read and write access to it, or remove it"
                      : inTheWay                        ? "; remove it (the game makes a new one)"
                                                        : "";
    return Failure{"cannot use the lock file: " + file.Error() + fix};
  }
  const int fd = file.Value().Descriptor();
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) {
      return Failure{"the data directory " + dir.string() + " is in use by another running instance of the game"};
    }
    return Failure{"cannot lock " + path.string() + ": " + std::strerror(error)};
  }
  // For a person looking at the directory: which process holds it.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return DataDirLock(file.Value().Release());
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
