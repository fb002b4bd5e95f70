#pragma once
// The collection room's save record ("/dataCollection.dat"): item ids, each list written
// as a generic list of 32-bit integers.
#include <cstdint>
#include <vector>

struct SaveDataCollection {
  std::vector<int32_t> addedListItems;
  std::vector<int32_t> takedMoneyListItems;
  std::vector<int32_t> newListItems;
};
