#pragma once
// The persistent data directory: saves, preferences and the log live here.
// $MOWFIELD_DATA_DIR, else $XDG_DATA_HOME/mowfield, else ~/.local/share/mowfield;
// an override (--data-dir, tests) wins over all of them.
#include <filesystem>

namespace platform {

class DataDir {
 public:
  // The directory, created on first use. Never empty: falls back to "./mowfield-data"
  // when no home directory is known.
  static std::filesystem::path Path();
  static void Override(const std::filesystem::path& dir);
  static void ClearOverride();
  // The directory as the game's save code names it: a string to which "/file.dat" is appended.
  static std::string PersistentDataPath() { return Path().string(); }
};

}  // namespace platform
