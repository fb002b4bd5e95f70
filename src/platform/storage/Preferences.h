#pragma once
// The integer key-value preference store ("Index_Level", "MaxLvlGrass", ...). Every
// change is written at once, atomically, to "preferences.json" in the data directory;
// the file it replaces, if it read, is kept as "preferences.json.bak". A damaged file is
// set aside (".corrupt") and the backup is taken instead; a file the system will not let
// us read is left alone: the store starts empty and writes nothing in that run.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Forgets the in-memory copy so the next call reads the file again (a restart, in tests,
  // or after the data directory changed).
  static void Reload();
};

}  // namespace platform
