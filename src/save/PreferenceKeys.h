#pragma once
// The game's integer preference keys, the value each reads as before anyone wrote it, and
// the values it can sensibly hold.
#include <cstdint>

struct PreferenceKey {
  const char* name;
  int defaultValue;
  // A stored value outside these is brought to the nearer bound when read (the file can
  // be edited, or come from a damaged or older build).
  int min = INT32_MIN;
  int max = INT32_MAX;
};

struct PreferenceKeys {
  // Build index of the level to open at start-up; written at a level exit. Its bound is the
  // build's scene count, which only the start-up scene knows: it checks the value there.
  static constexpr PreferenceKey kIndexLevel{"Index_Level", 1};
  // Grass level carried into the next play-through; added to every field's level. Each
  // play-through raises it by the highest level of the last scene's fields (a few), so play
  // never nears a million; the bound keeps the grass level, the power deficit it makes
  // (ten per level) and the loot value it gives well inside 32 bits.
  static constexpr PreferenceKey kMaxLvlGrass{"MaxLvlGrass", 0, 0, 1'000'000};
  // Completed play-throughs; part of every grass save file's name. A play-through takes
  // many minutes: a million of them is beyond any player, and the count can still go up by one.
  static constexpr PreferenceKey kFinishAll{"FinishAll", 0, 0, 1'000'000};
  // Levels finished, for analytics; the reporter stops counting at the 32-bit limit.
  static constexpr PreferenceKey kLevelCount{"level_count", 0, 0, INT32_MAX};

  // The stored value, or the key's default when none is stored; a value outside the key's
  // bounds is logged and read as the nearer bound.
  static int Get(const PreferenceKey& key);
  static void Set(const PreferenceKey& key, int value);
};
