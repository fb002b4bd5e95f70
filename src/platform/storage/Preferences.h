#pragma once
// The integer key-value preference store ("Index_Level", "MaxLvlGrass", ...). Every
// change is written at once, atomically, to "preferences.json" in the data directory.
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
