/*
 * Keeps the preferences in one map, loaded from the file on first use and written out whole after
 * a change. The public calls reach the map through Store, which fills the cache when needed, while
 * Reload empties it. A file that does not hold an object of int values is moved aside and the
 * store starts empty.
 */
#include "platform/storage/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataDir.h"

namespace platform {

namespace {
constexpr const char* kFileName = "preferences.json";

// No value means not loaded yet, while an empty map means loaded with nothing in it. std::less<>
// lets find take a string_view without building a string.
std::optional<std::map<std::string, int, std::less<>>>& Cache() {
  static std::optional<std::map<std::string, int, std::less<>>> cache;
  return cache;
}

// A store of a handful of integers is a few hundred bytes; anything this long is not one.
constexpr size_t kMaxFileBytes = size_t{1} << 20;

std::map<std::string, int, std::less<>>& Store() {
  auto& cache = Cache();
  if (cache) return *cache;
  // Done before the file is looked at, so each way out below leaves a loaded store and the file is
  // not tried again until Reload.
  cache.emplace();
  auto path = DataDir::Path() / kFileName;
  std::error_code ec;
  const auto type = std::filesystem::symlink_status(path, ec).type();
  if (type == std::filesystem::file_type::not_found) return *cache;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // A FIFO, a device or a directory is nothing the game wrote: leave it alone (the next
    // write replaces the entry) rather than block on it or read it without end.
    Log::Error("preferences file " + path.string() + " is not a regular file; starting empty");
    return *cache;
  }
  Result<std::string> text = AtomicFile::Read(path, kMaxFileBytes);
  try {
    // Turns a failed read into an exception, so a file that is too long or unreadable takes the
    // same path as one that does not parse.
    if (!text) throw std::runtime_error(text.Error());
    auto j = nlohmann::json::parse(text.Value());
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    for (auto& [k, v] : j.items()) {
      if (!v.is_number_integer()) throw std::runtime_error("value of \"" + k + "\" is not an integer");
      auto n = v.get<int64_t>();
      // Compared in 64 bits before narrowing: 2147483648 is one more than an int holds and makes
      // the whole file count as damaged.
      if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("value of \"" + k + "\" is out of range");
      (*cache)[k] = static_cast<int>(n);
    }
  } catch (const std::exception& e) {
    // Drops the entries read before the bad one, so a damaged file is never half loaded.
    cache->clear();
    Result<std::filesystem::path> aside = AtomicFile::SetAside(path);
    Log::Error("preferences file " + path.string() + " is damaged (" + e.what() + "); " +
               (aside ? "moved to " + aside.Value().string() : "it could not be moved aside (" + aside.Error() + ")") +
               ", starting empty");
  }
  return *cache;
}

// A failed write is only logged; the changed value stays in memory and goes out with the next
// change that can be saved.
void Persist() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : Store()) j[k] = v;
  auto path = DataDir::Path() / kFileName;
  if (Result<void> written = WriteFileAtomic(path, j.dump(2) + "\n"); !written)
    Log::Error("cannot save preferences: " + written.Error());
}
}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  auto& s = Store();
  auto it = s.find(key);
  return it == s.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  Store()[std::string(key)] = value;
  Persist();
}

bool Preferences::HasKey(std::string_view key) { return Store().contains(key); }

void Preferences::DeleteKey(std::string_view key) {
  auto& s = Store();
  auto it = s.find(key);
  // Nothing changed, so the file is not written.
  if (it == s.end()) return;
  s.erase(it);
  Persist();
}

void Preferences::DeleteAll() {
  Store().clear();
  Persist();
}

void Preferences::Reload() { Cache().reset(); }

}  // namespace platform
