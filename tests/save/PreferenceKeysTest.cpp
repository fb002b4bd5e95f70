/*
 * Runs a table of keys and stored integers through PreferenceKeys::Get, checking the value
 * returned, whether an out-of-bounds message was logged, and that the stored integer stays as it
 * was.
 */
#include "save/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/storage/Preferences.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(PreferenceKeys, AStoredValueOutsideItsKeysBoundsIsLoggedAndReadAsTheNearerBound) {
  struct Case {
    const PreferenceKey& key;
    int stored;
    int expected;
    bool logged;
  };
  // Bounds are inclusive: 1'000'000 passes silently, 1'000'001 reads as 1'000'000 and logs.
  // kLevelCount is held only from below here, so INT32_MAX passes but -1 becomes 0.
  const Case cases[] = {
      {PreferenceKeys::kMaxLvlGrass, 6, 6, false},
      {PreferenceKeys::kMaxLvlGrass, 1'000'000, 1'000'000, false},
      {PreferenceKeys::kMaxLvlGrass, 1'000'001, 1'000'000, true},
      {PreferenceKeys::kMaxLvlGrass, INT32_MAX, 1'000'000, true},
      {PreferenceKeys::kMaxLvlGrass, -5, 0, true},
      {PreferenceKeys::kFinishAll, 3, 3, false},
      {PreferenceKeys::kFinishAll, INT32_MAX, 1'000'000, true},
      {PreferenceKeys::kFinishAll, INT32_MIN, 0, true},
      {PreferenceKeys::kLevelCount, INT32_MAX, INT32_MAX, false},
      {PreferenceKeys::kLevelCount, -1, 0, true},
      // Bounded by the build's scene count where it is read (the start-up scene).
      {PreferenceKeys::kIndexLevel, -3, -3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key.name) + " " + std::to_string(c.stored));
    SceneHarness h;
    Preferences::SetInt(c.key.name, c.stored);
    EXPECT_EQ(PreferenceKeys::Get(c.key), c.expected);
    // Compared with the flag, so an in-bounds row fails if it logs. The message must carry the
    // stored number, such as -5, not the 0 returned.
    EXPECT_EQ(h.log().Contains("preference " + std::string(c.key.name) + " " + std::to_string(c.stored) +
                               " is outside"),
              c.logged);
    // No row stores 0, so the fallback would also expose a deleted entry.
    EXPECT_EQ(Preferences::GetInt(c.key.name, 0), c.stored) << "the stored value is left for its writer";
  }
}

}  // namespace
}  // namespace platform::testing
