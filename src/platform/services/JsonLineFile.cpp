#include "platform/services/JsonLineFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileHandle.h"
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

JsonLineFile::JsonLineFile(std::filesystem::path path, std::uintmax_t maxBytes, std::filesystem::path within)
    : path_(std::move(path)), maxBytes_(maxBytes), within_(std::move(within)) {}

Result<void> JsonLineFile::CheckDirectories() const {
  if (within_.empty()) return {};
  std::filesystem::path dir = within_;
  const std::filesystem::path below = path_.parent_path().lexically_relative(within_);
  for (const auto& part : below) {
    if (part == ".") continue;
    dir /= part;
    std::error_code ec;
    if (std::filesystem::symlink_status(dir, ec).type() == std::filesystem::file_type::symlink)
      return Failure{dir.string() + " is a symbolic link, which is not followed"};
  }
  return {};
}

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
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';

  if (auto r = CheckDirectories(); !r) return r;
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) return Failure{"cannot create " + path_.parent_path().string() + ": " + ec.message()};

  // The records are the game's own: a link or a FIFO in their place is refused, never
  // followed out of the data directory or waited on. Read-write, because the last byte
  // is looked at below (a write-only descriptor cannot pread).
  Result<FileHandle> opened = FileHandle::Open(path_, FileHandle::Access::Append);
  if (!opened) return Failure{opened.Error()};
  FileHandle file = std::move(opened).Value();
  if (file.SizeAtOpen() > 0 && file.SizeAtOpen() + line.size() > maxBytes_) {
    file = FileHandle();
    if (auto r = Rotate(); !r) return r;
    opened = FileHandle::Open(path_, FileHandle::Access::Append);
    if (!opened) return Failure{opened.Error()};
    file = std::move(opened).Value();
  }
  const uint64_t size = file.SizeAtOpen();

  // A crash mid-write leaves a line without its newline: start ours on a fresh line so the
  // partial one stays alone (and is skipped) instead of swallowing this record.
  if (size > 0) {
    char last = '\n';
    if (::pread(file.Descriptor(), &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n')
      line.insert(line.begin(), '\n');
  }

  if (auto written = file.WriteAll(line); !written) return written;
  if (sync && ::fdatasync(file.Descriptor()) != 0) return Errno("cannot sync", path_);
  if (sync && size == 0) return SyncDirectory(path_.parent_path());
  return {};
}

Result<void> JsonLineFile::Sync() {
  Result<FileHandle> file = FileHandle::Open(path_, FileHandle::Access::Read);
  if (!file) return errno == ENOENT ? Result<void>{} : Result<void>{Failure{file.Error()}};
  if (::fdatasync(file.Value().Descriptor()) != 0) return Errno("cannot sync", path_);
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
