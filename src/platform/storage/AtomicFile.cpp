/*
 * Replaces, reads, sets aside and cleans up whole files. A write goes to a uniquely named
 * temporary file in the target's directory, is synced, and only then renamed over the target, so a
 * reader opening the target finds the old or the new contents. Failures before the rename remove
 * the temporary file; one left by a killed process is recognised by its name and removed by
 * RemoveLeftovers. Read bounds what it takes in, even if the file grows meanwhile.
 */
#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/web/WebPage.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
// Both hooks are process-wide, not per Runtime, so one that is set stays in force until replaced
// by an empty function.
std::function<void(const fs::path&)> gBeforeRename;
std::function<int(const fs::path&, AtomicFile::Access)> gOpenFault;

// Reads errno, so call it before any close or unlink that could change it.
Failure Errno(const std::string& what, const fs::path& p) {
  return Failure{what + " " + p.string() + ": " + std::strerror(errno), errno};
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // A write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the loop
    // writes the remaining 6.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Unique to this process and this write, so two instances (or two writes of one file)
// never truncate each other's half-written temporary file.
fs::path TemporaryFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = path;
  temp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  return temp;
}

fs::path Copy(const fs::path& path, int n) {
  fs::path p = path;
  p += n == 0 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
  return p;
}

// Looks at the name itself and does not follow a symlink, so a dangling link counts as present. So
// does a path that cannot be examined, which keeps SetAside from renaming over it.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
}  // namespace

Result<void> AtomicFile::Write(const fs::path& path, std::string_view bytes) {
  return WriteStreamed(path, [bytes](const Put& put) { return put(bytes); });
}

Result<void> AtomicFile::WriteStreamed(const fs::path& path, const std::function<bool(const Put& put)>& produce) {
  // A bare name such as "save.dat" has no parent, and the directory to sync is then the current
  // one.
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const fs::path temp = TemporaryFor(path);
  if (const int fault = OpenFault(path, Access::Write)) {
    errno = fault;
    return Errno("cannot create", temp);
  }
  // O_EXCL makes the open fail if the name already exists, so an existing file is never truncated
  // here.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Errno("cannot create", temp);
  bool written = true;
  int writeErrno = 0;
  const Put put = [&](std::string_view piece) {
    // Keeps the errno of the first failed write, as the producer may make other calls before it
    // returns. Later pieces are skipped.
    if (written && !WriteAll(fd, piece)) written = false, writeErrno = errno;
    return written;
  };
  const bool produced = produce(put);
  // The producer gave up by itself, so there is no system error to report.
  if (written && !produced) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure{"the contents of " + path.string() + " could not be made"};
  }
  if (!written) errno = writeErrno;
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents. A failed write counts even if the producer returned true.
  if (!written || ::fsync(fd) != 0) {
    Failure f = Errno("cannot write", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return f;
  }
  // Closing can still report a write error, so it is checked while the old file is in place.
  if (::close(fd) != 0) {
    Failure f = Errno("cannot close", temp);
    ::unlink(temp.c_str());
    return f;
  }
  if (gBeforeRename) gBeforeRename(temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Failure f = Errno("cannot replace", path);
    ::unlink(temp.c_str());
    return f;
  }
  // The rename is only durable once the directory entry is on disk.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Errors from here on are not reported: the new contents already stand under the target's name.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
#ifdef __EMSCRIPTEN__
  // In a page the directory is a copy in memory: the write is durable once IndexedDB has it.
  web::PersistDataDir();
#endif
  return {};
}

Result<std::string> AtomicFile::Read(const fs::path& path, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; the mode check
  // below then refuses it before any read.
  if (const int fault = OpenFault(path, Access::Read)) {
    errno = fault;
    return Errno("cannot open", path);
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Errno("cannot open", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    Failure f = Errno("cannot look at", path);
    ::close(fd);
    return f;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failure{path.string() + " is not a regular file"};
  }
  const auto tooLong = [&] {
    return Failure{path.string() + " is longer than " + std::to_string(maxBytes) + " bytes, more than it can be"};
  };
  // Refuses a file already too long before any buffer is allocated for it.
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return tooLong();
  }
  // The size can change under us: read to the end, but never past the bound.
  std::string out;
  out.resize(static_cast<size_t>(st.st_size));
  size_t used = 0;
  while (true) {
    if (used == out.size()) {
      if (out.size() > maxBytes) break;
      // Usually the file is exactly as long as it was: a small probe finds its end without
      // growing (and touching) a buffer as large again.
      char probe[4096];
      // Asks for at most one byte beyond the bound, enough to prove the file too long. With
      // maxBytes 10000 and 8392 bytes read, the probe asks for 1609, and getting them all makes
      // 10001.
      const ssize_t extra = ::read(fd, probe, std::min(sizeof probe, maxBytes + 1 - out.size()));
      if (extra < 0) {
        if (errno == EINTR) continue;
        Failure f = Errno("cannot read", path);
        ::close(fd);
        return f;
      }
      if (extra == 0) break;
      out.append(probe, static_cast<size_t>(extra));
      used += static_cast<size_t>(extra);
      if (used > maxBytes) break;
      // The file grew, so the buffer doubles, to at least 4096 bytes but never beyond maxBytes +
      // 1. The unused tail is cut off after the loop.
      out.resize(std::min(maxBytes + 1, std::max<size_t>(out.size() * 2, 4096)));
    }
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      Failure f = Errno("cannot read", path);
      ::close(fd);
      return f;
    }
    // The file may have shrunk since fstat; used, not the buffer size, is the true length.
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  ::close(fd);
  if (used > maxBytes) return tooLong();
  out.resize(used);
  return out;
}

Result<fs::path> AtomicFile::SetAside(const fs::path& path) {
  std::error_code ec;
  // Make room: drop the oldest copy, then move each older one up by one.
  const fs::path oldest = Copy(path, kKeptCopies - 1);
  if (Exists(oldest)) fs::remove(oldest, ec);
  // Goes from older to newer so that each move finds its place free: with three copies kept,
  // .corrupt.1 becomes .corrupt.2, then .corrupt becomes .corrupt.1. An occupied place is skipped,
  // not overwritten.
  for (int n = kKeptCopies - 2; n >= 0; --n) {
    if (Exists(Copy(path, n)) && !Exists(Copy(path, n + 1))) fs::rename(Copy(path, n), Copy(path, n + 1), ec);
  }
  const fs::path aside = Copy(path, 0);
  // If making room failed, stop here, since the rename below could replace the copy that is still
  // there.
  if (Exists(aside)) return Failure{"cannot move " + path.string() + " aside: " + aside.string() + " is in the way"};
  if (::rename(path.c_str(), aside.c_str()) != 0) return Errno("cannot move aside", path);
#ifdef __EMSCRIPTEN__
  web::PersistDataDir();
#endif
  return aside;
}

bool AtomicFile::IsTemporaryName(const std::string& name) {
  // NAME.tmp.PID.N
  const size_t tmp = name.rfind(".tmp.");
  if (tmp == std::string::npos || tmp == 0) return false;
  const std::string rest = name.substr(tmp + 5);
  const size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return false;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i != dot && !std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  }
  return true;
}

int AtomicFile::RemoveLeftovers(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Separate from ec, so trouble with one entry skips that entry and does not end the scan. A
    // directory that cannot be opened gives 0.
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !IsTemporaryName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), typeError)) ++removed;
  }
  return removed;
}

void AtomicFile::SetOpenFaultHook(std::function<int(const fs::path& path, Access access)> hook) {
  gOpenFault = std::move(hook);
}

int AtomicFile::OpenFault(const fs::path& path, Access access) { return gOpenFault ? gOpenFault(path, access) : 0; }

void AtomicFile::SetBeforeRenameHook(std::function<void(const fs::path&)> hook) {
  gBeforeRename = std::move(hook);
}

}  // namespace platform
