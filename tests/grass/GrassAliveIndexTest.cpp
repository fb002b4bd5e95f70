/*
 * Checks a compact index of alive ids against a plain vector of flags that undergoes the same
 * erasures. After each round of erasing, all queries are compared with answers counted naively
 * from the flags, so an error shows up close to the erasure that caused it.
 */
#include "grass/GrassAliveIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Rank, select, the gap query and the cursor's walk against a plain flag vector, through random erasures,
// for sizes around word boundaries and gaps both short and long.
TEST(GrassAliveIndexTest, MatchesPlainFlagsThroughRandomErasures) {
  std::mt19937 rng(7);
  for (uint32_t size : {0u, 1u, 63u, 64u, 65u, 130u, 1000u, 5000u}) {
    // Reset makes the lowest ids alive: either all of them or the first third, e.g. 21 of 63,
    // which leaves a long dead tail.
    for (uint32_t alive : {size, size / 3}) {
      GrassAliveIndex index;
      index.Reset(size, alive);
      std::vector<bool> flags(size, false);
      for (uint32_t i = 0; i < alive; ++i) flags[i] = true;
      uint32_t count = alive;
      for (int round = 0; round < 40 && count > 0; ++round) {
        // Erase a few random alive ids, then compare every query.
        for (int e = 0; e < 1 + static_cast<int>(count / 8) && count > 0; ++e) {
          uint32_t id = rng() % size;
          while (!flags[id]) id = (id + 1) % size;
          index.Erase(id);
          flags[id] = false;
          --count;
        }
        ASSERT_EQ(index.Count(), count);
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < size; ++i) {
          ASSERT_EQ(index.Alive(i), flags[i]) << i;
          // Rank counts the alive ids strictly below i, so it is checked before i itself is added.
          ASSERT_EQ(index.Rank(i), ids.size()) << i;
          if (flags[i]) ids.push_back(i);
        }
        ASSERT_EQ(index.Rank(size), count);
        for (uint32_t r = 0; r < count; ++r) ASSERT_EQ(index.Select(r), ids[r]) << r;
        std::vector<uint32_t> visited;
        index.ForEachAlive([&](uint32_t id) { visited.push_back(id); });
        ASSERT_EQ(visited, ids);
        GrassAliveIndex::Cursor cursor(index);
        std::vector<uint32_t> walked;
        for (uint32_t r = 0; r < count; ++r) walked.push_back(cursor.Next());
        ASSERT_EQ(walked, ids);
        for (int q = 0; q < 200 && size > 1; ++q) {
          uint32_t a = rng() % (size - 1);
          // Keeps a < b <= size - 1. For size 65 and a = 60 the modulus is at most 4, so b is 61
          // to 64; b = a + 1 is an empty gap.
          uint32_t b = a + 1 + rng() % std::min<uint32_t>(size - 1 - a, q % 2 ? 8 : size);
          bool any = false;
          for (uint32_t i = a + 1; i < b; ++i) any = any || flags[i];
          ASSERT_EQ(index.AnyAliveBetween(a, b), any) << a << ".." << b;
        }
      }
    }
  }
}

}  // namespace
