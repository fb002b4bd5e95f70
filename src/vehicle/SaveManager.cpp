#include "vehicle/SaveManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneList.h"
#include "save/PreferenceKeys.h"

using namespace platform;

void SaveManager::OnStart() {
  int index = PreferenceKeys::Get(PreferenceKeys::kIndexLevel);
  Log::Info("Load scene index - " + std::to_string(index));
  Log::Info("Load max level grass - " + std::to_string(PreferenceKeys::Get(PreferenceKeys::kMaxLvlGrass)));
  // Only a level exit writes the key, always with a level's index; a value from elsewhere
  // (an edited or older preferences file) must not leave the player on an empty screen.
  if (index < 1 || index >= SceneList::Count()) {
    Log::Error("Index_Level " + std::to_string(index) + " names no level; loading level 1");
    index = 1;
  }
  SceneList::LoadInBackground(index);
}
