/*
 * Hands out a file's bytes through one owned descriptor, accepted only once fstat shows a regular
 * file.
 */
#include "platform/storage/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/AtomicFile.h"

namespace platform {

Result<FileReader> FileReader::Open(const std::filesystem::path& path) {
  const int fault = AtomicFile::OpenFault(path, AtomicFile::Access::Read);
  // O_NONBLOCK keeps a FIFO with no writer from stalling the open before the type check can refuse
  // it.
  const int fd = fault ? -1 : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = fault ? fault : errno;
    return Failure{"cannot open " + path.string() + ": " + std::strerror(error), error};
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failure{path.string() + " is not a regular file"};
  }
  return FileReader(fd, static_cast<uint64_t>(st.st_size));
}

// The source is left at -1, so its destructor does not close the descriptor moved here.
FileReader::FileReader(FileReader&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

ptrdiff_t FileReader::Read(void* dst, size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, dst, n);
    // Only a signal's interruption is retried; a short count is returned as it is.
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace platform
