/*
 * Passes keys by name to the platform preferences; only reads supply the key's default.
 */
#include "save/PreferenceKeys.h"

#include "platform/storage/Preferences.h"

int PreferenceKeys::Get(const PreferenceKey& key) { return platform::Preferences::GetInt(key.name, key.defaultValue); }

void PreferenceKeys::Set(const PreferenceKey& key, int value) { platform::Preferences::SetInt(key.name, value); }
