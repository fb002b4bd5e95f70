#pragma once
// Whole-file reads and crash-safe whole-file writes. Every file the game writes goes
// through WriteFileAtomic: after a crash at any point the target holds either its old
// or its new contents, never a mix.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  // Writes a temporary file beside `path`, flushes and fsyncs it, renames it over `path`
  // and fsyncs the directory. On failure returns false with `error` set and leaves the
  // old file untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
  // The whole file, or nullopt with `error` set (a missing file is an error too).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
  // Moves a damaged file aside as NAME.corrupt (replacing an older one) so the next save
  // does not overwrite what the player may still want back. Returns the new path.
  static std::filesystem::path SetAside(const std::filesystem::path& path);

  // Test hook: called after the temporary file is written and synced, before the rename.
  // A test that wants to simulate a crash ends the process here.
  static void SetBeforeRenameHook(std::function<void(const std::filesystem::path& temp)> hook);
};

inline bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr) {
  return AtomicFile::Write(path, bytes, error);
}

}  // namespace platform
