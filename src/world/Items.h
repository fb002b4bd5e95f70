#pragma once
// A key or collectible item lying in the grass, picked up by the cutting volume.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

enum class ItemType : int32_t { KEY = 0, ITEM = 1 };

class Items : public platform::Behaviour {
 public:
  ItemType type = ItemType::KEY;
  bool startTake = false;
  int id = -1;

  // Called by the cutting volume once, after it disabled this object's box collider.
  void StartTake();
  platform::Routine TakeDelay();

  void Describe(platform::Fields& f) override;
};
