/*
 * Reads integer preferences, bringing each within its key's bounds, and writes them as given,
 * without a bounds check.
 */
#include "save/PreferenceKeys.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

int PreferenceKeys::Get(const PreferenceKey& key) {
  const int stored = platform::Preferences::GetInt(key.name, key.defaultValue);
  const int value = std::clamp(stored, key.min, key.max);
  // The stored value is not rewritten, so the error is logged again at each read until Set
  // replaces it.
  if (value != stored)
    platform::Log::Error(std::string("preference ") + key.name + " " + std::to_string(stored) + " is outside " +
                         std::to_string(key.min) + ".." + std::to_string(key.max) + "; using " +
                         std::to_string(value));
  return value;
}

void PreferenceKeys::Set(const PreferenceKey& key, int value) { platform::Preferences::SetInt(key.name, value); }
