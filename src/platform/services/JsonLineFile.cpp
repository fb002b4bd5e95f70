/*
 * Appends JSON records to a size-limited file, one per line, and reads them back. Append opens the
 * file anew on each call, rotating first when the line would not fit, so no descriptor is held
 * between calls. ReadAll relies on the newline that ends each complete record.
 */
#include "platform/services/JsonLineFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/AtomicFile.h"

namespace platform {

namespace {

// Reads errno, so call it right after the failing call, before another call can change it.
Failure Errno(const std::string& what, const std::filesystem::path& path) {
  return Failure{what + " " + path.string() + ": " + std::strerror(errno)};
}

// Closes the descriptor on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Syncing a file does not by itself keep its directory entry; a new or renamed name needs this to
// survive a crash.
Result<void> SyncDirectory(const std::filesystem::path& dir) {
  Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.fd < 0) return Errno("cannot open directory", dir);
  if (::fsync(d.fd) != 0) return Errno("cannot sync directory", dir);
  return {};
}

}  // namespace

JsonLineFile::JsonLineFile(std::filesystem::path path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes) {}

std::filesystem::path JsonLineFile::OldFile(const std::filesystem::path& path, int n) {
  return std::filesystem::path(path.string() + "." + std::to_string(n));
}

Result<void> JsonLineFile::Rotate() {
  std::error_code ec;
  std::filesystem::remove(OldFile(path_, kKeptOldFiles), ec);
  // Goes from the highest number down so that each target is already free: with two kept files, .2
  // is removed, .1 becomes .2, then the live file becomes .1.
  for (int n = kKeptOldFiles - 1; n >= 1; --n) {
    if (std::filesystem::exists(OldFile(path_, n), ec))
      std::filesystem::rename(OldFile(path_, n), OldFile(path_, n + 1), ec);
  }
  std::filesystem::rename(path_, OldFile(path_, 1), ec);
  if (ec) return Failure{"cannot rotate " + path_.string() + ": " + ec.message()};
  return SyncDirectory(path_.parent_path());
}

Result<void> JsonLineFile::Append(const nlohmann::json& record, bool sync) {
  // Without indentation the dump is a single line, as newlines inside strings are escaped. Invalid
  // UTF-8 is replaced rather than thrown on.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';

  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return Failure{"cannot create " + path_.parent_path().string() + ": " + ec.message()};

  struct stat st {};
  // An empty or missing file does not rotate, so a record larger than the limit is still written.
  // With a limit of 1000 and 950 bytes present, a 50-byte line fits and a 51-byte line rotates.
  if (::stat(path_.c_str(), &st) == 0 && st.st_size > 0 &&
      static_cast<std::uintmax_t>(st.st_size) + line.size() > maxBytes_) {
    if (auto r = Rotate(); !r) return r;
  }

  // Read-write: the last byte is looked at below (a write-only descriptor cannot pread).
  Fd f{::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)};
  if (f.fd < 0) return Errno("cannot open", path_);

  // A crash mid-write leaves a line without its newline: start ours on a fresh line so the
  // partial one stays alone (and is skipped) instead of swallowing this record.
  if (::fstat(f.fd, &st) == 0 && st.st_size > 0) {
    char last = '\n';
    if (::pread(f.fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(line.begin(), '\n');
  }

  const char* data = line.data();
  size_t left = line.size();
  while (left > 0) {
    // A write may take fewer bytes than asked; the loop goes on from where it stopped and retries
    // after a signal.
    const ssize_t n = ::write(f.fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Errno("cannot write", path_);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (sync && ::fdatasync(f.fd) != 0) return Errno("cannot sync", path_);
  // The size is from before the write, so zero means the file may be new and its name must reach
  // the disk too.
  if (sync && st.st_size == 0) return SyncDirectory(path_.parent_path());
  return {};
}

Result<void> JsonLineFile::Sync() {
  Fd f{::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC)};
  // No file means nothing to sync, which counts as success.
  if (f.fd < 0) return errno == ENOENT ? Result<void>{} : Result<void>{Errno("cannot open", path_)};
  if (::fdatasync(f.fd) != 0) return Errno("cannot sync", path_);
  return {};
}

std::vector<nlohmann::json> JsonLineFile::ReadAll(const std::filesystem::path& path) {
  std::vector<nlohmann::json> records;
  // Rotation keeps the files far below this; a larger one is not ours to read.
  constexpr size_t kReadLimit = 64u << 20;
  auto read = AtomicFile::Read(path, kReadLimit);
  if (!read) return records;
  const std::string& text = read.Value();
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) break;  // the partial last line of an interrupted write
    // With exceptions off, bad text gives a discarded value, which is not an object and so is
    // skipped by the next check.
    nlohmann::json record = nlohmann::json::parse(text.begin() + begin, text.begin() + end, nullptr, false);
    if (record.is_object()) records.push_back(std::move(record));
    begin = end + 1;
  }
  return records;
}

}  // namespace platform
