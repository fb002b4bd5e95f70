#pragma once
// The game's tags and layers: the names scene files give objects and the code tests
// them by. Tags are compared as text, so a misspelt literal would fail silently; the
// game names them only through here. Layers are the platform's layer table.
#include <string_view>

#include "platform/core/Layers.h"

class Tags {
 public:
  static constexpr std::string_view kPlayer = "Player";  // the vehicle
  static constexpr std::string_view kCutter = "Cutter";  // the vehicle's cutting volume
  static constexpr std::string_view kLoot = "Loot";      // a landed loot piece, ready for the bag
  static constexpr std::string_view kItem = "Item";      // keys and collectible items
  static constexpr std::string_view kFinish = "Finish";  // a level exit

  static constexpr int kGrassLayer = platform::Layers::kGrass;  // every grass field's collider
};
