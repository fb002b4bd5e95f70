#include "platform/storage/Preferences.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"

namespace platform {

namespace {
constexpr const char* kFileName = "preferences.json";
// The last good generation: the file as it was before the latest write, kept only when it
// read. The play-through and the level reached are in this one small file.
constexpr const char* kBackupName = "preferences.json.bak";

using Map = std::map<std::string, int, std::less<>>;

struct State {
  Map values;
  // What the file holds, when it is known to read (loaded, or written by this run): the
  // backup a write keeps, without reading the file again.
  std::optional<std::string> onDisk;
  // The file was there but could not be read: it is left alone for the run.
  bool heldBack = false;
  bool heldBackLogged = false;
};

struct Cached {
  std::optional<State> state;
};
std::optional<State>& Cache() { return Runtime::Current().Get<Cached>().state; }

// A store of a handful of integers is a few hundred bytes; anything this long is not one.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

std::filesystem::path FilePath() { return DataDir::Path() / kFileName; }
std::filesystem::path BackupPath() { return DataDir::Path() / kBackupName; }

Result<Map> Parse(const std::string& text) {
  try {
    auto j = nlohmann::json::parse(text);
    if (!j.is_object()) return Failure{"not a JSON object"};
    Map values;
    for (auto& [k, v] : j.items()) {
      if (!v.is_number_integer()) return Failure{"value of \"" + k + "\" is not an integer"};
      auto n = v.get<int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) return Failure{"value of \"" + k + "\" is out of range"};
      values[k] = static_cast<int>(n);
    }
    return values;
  } catch (const std::exception& e) {
    return Failure{e.what()};
  }
}

// The file at `path`, read and parsed; a failure to read carries the system's error. The
// text read is kept in `text` when it parses.
Result<Map> ReadStore(const std::filesystem::path& path, std::optional<std::string>* text = nullptr) {
  Result<std::string> read = AtomicFile::Read(path, kMaxFileBytes);
  if (!read) return Failure{read.Error(), read.ErrorCode()};
  Result<Map> values = Parse(read.Value());
  if (values && text) *text = std::move(read).Value();
  return values;
}

std::string Text(const Map& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  return j.dump(2) + "\n";
}

// Writes the store and notes what the file now holds.
void WriteStore(State& s) {
  std::string text = Text(s.values);
  if (Result<void> written = WriteFileAtomic(FilePath(), text); !written) {
    Log::Error("cannot save preferences: " + written.Error());
    s.onDisk.reset();  // the rename may or may not have happened
    return;
  }
  s.onDisk = std::move(text);
}

State& Store();

void Persist() {
  State& s = Store();
  if (s.heldBack) {
    if (!s.heldBackLogged)
      Log::Error("preferences are not saved in this run: " + FilePath().string() + " could not be read at the start");
    s.heldBackLogged = true;
    return;
  }
  // What is on disk now becomes the backup, but only a file that reads: a damaged one
  // must never replace the good generation.
  if (s.onDisk)
    if (Result<void> kept = WriteFileAtomic(BackupPath(), *s.onDisk); !kept)
      Log::Error("cannot keep the previous preferences: " + kept.Error());
  WriteStore(s);
}

State& Store() {
  auto& cache = Cache();
  if (cache) return *cache;
  cache.emplace();
  const auto path = FilePath();
  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) return *cache;
  if (ec) {
    cache->heldBack = true;
    Log::Error("preferences file " + path.string() + " cannot be looked at (" + ec.message() +
               "); it is left as it is and the store starts empty for this run");
    return *cache;
  }
  // A link is nothing the game wrote, and reading through it would read outside the data
  // directory: it is set aside like a damaged file (the link moves, not what it names).
  const bool link = type == std::filesystem::file_type::symlink;
  if (!link && !std::filesystem::is_regular_file(path, ec)) {
    // A FIFO, a device or a directory is nothing the game wrote: leave it alone (the next
    // write replaces the entry) rather than block on it or read it without end.
    Log::Error("preferences file " + path.string() + " is not a regular file; starting empty");
    return *cache;
  }
  Result<Map> read =
      link ? Result<Map>(Failure{"a symbolic link, which is not followed"}) : ReadStore(path, &cache->onDisk);
  if (read) {
    cache->values = std::move(read).Value();
    return *cache;
  }
  if (read.ErrorCode() == ENOENT) return *cache;  // gone since it was looked at
  if (read.ErrorCode() != 0) {
    // Refused by the system (permissions, an I/O error), not found wrong: what is in it
    // may be whole, so it is neither moved nor written over.
    cache->heldBack = true;
    Log::Error("preferences file " + path.string() + " cannot be read (" + read.Error() +
               "); it is left as it is and the store starts empty for this run");
    return *cache;
  }
  Result<std::filesystem::path> aside = AtomicFile::SetAside(path);
  std::string line = "preferences file " + path.string() + " is damaged (" + read.Error() + "); " +
                     (aside ? "moved to " + aside.Value().string()
                            : "it could not be moved aside (" + aside.Error() + ")");
  Result<Map> backup = ReadStore(BackupPath());
  if (!backup) {
    Log::Error(line + ", starting empty");
    return *cache;
  }
  cache->values = std::move(backup).Value();
  Log::Error(line + "; the previous copy " + BackupPath().string() + " is taken instead");
  // Back in place at once, so the next start does not find the file missing (a damaged
  // file that could not be moved stays until the next change, as it always did).
  if (aside) WriteStore(*cache);
  return *cache;
}
}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  auto& s = Store().values;
  auto it = s.find(key);
  return it == s.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  Store().values[std::string(key)] = value;
  Persist();
}

bool Preferences::HasKey(std::string_view key) { return Store().values.contains(key); }

void Preferences::DeleteKey(std::string_view key) {
  auto& s = Store().values;
  auto it = s.find(key);
  if (it == s.end()) return;
  s.erase(it);
  Persist();
}

void Preferences::DeleteAll() {
  Store().values.clear();
  Persist();
}

void Preferences::Reload() { Cache().reset(); }

}  // namespace platform
