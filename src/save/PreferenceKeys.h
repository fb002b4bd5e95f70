#pragma once
// The game's integer preference keys and the value each reads as before anyone wrote it.
struct PreferenceKey {
  const char* name;
  int defaultValue;
};

struct PreferenceKeys {
  // Build index of the level to open at start-up; written at a level exit.
  static constexpr PreferenceKey kIndexLevel{"Index_Level", 1};
  // Grass level carried into the next play-through; added to every field's level.
  static constexpr PreferenceKey kMaxLvlGrass{"MaxLvlGrass", 0};
  // Completed play-throughs; part of every grass save file's name.
  static constexpr PreferenceKey kFinishAll{"FinishAll", 0};
  // Levels finished, for analytics.
  static constexpr PreferenceKey kLevelCount{"level_count", 0};

  static int Get(const PreferenceKey& key);
  static void Set(const PreferenceKey& key, int value);
};
