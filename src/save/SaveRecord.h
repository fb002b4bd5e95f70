#pragma once
// Any one of the save records, for code that handles whichever a file holds (the save tool).
#include <variant>

#include "save/SaveDataCollection.h"
#include "save/SaveDataPlayer.h"
#include "save/SaveDataUI.h"
#include "save/ZonesData.h"

using SaveRecord = std::variant<SaveDataPlayer, SaveDataUI, SaveDataCollection, ZonesData>;
