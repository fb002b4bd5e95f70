#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include "platform/storage/AtomicFile.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(Preferences, ValuesSurviveARestartAndDefaultsApplyToMissingKeys) {
  SceneHarness h;
  EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 1);
  EXPECT_FALSE(Preferences::HasKey("Index_Level"));
  Preferences::SetInt("Index_Level", 3);
  Preferences::SetInt("FinishAll", -2);
  Preferences::SetInt("gone", 9);
  Preferences::DeleteKey("gone");
  h.Restart();
  EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 3);
  EXPECT_EQ(Preferences::GetInt("FinishAll", 0), -2);
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST(Preferences, DamagedFileIsLoggedSetAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    const char* contents;
  };
  const Case cases[] = {
      {"not json", "{\"Index_Level\": 3,"},
      {"not an object", "[1, 2]"},
      {"not an integer", "{\"Index_Level\": \"three\"}"},
      {"out of range", "{\"Index_Level\": 99999999999}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHarness h;
    auto file = h.dataDir() / "preferences.json";
    ASSERT_TRUE(WriteFileAtomic(file, c.contents));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 1);
    EXPECT_TRUE(h.log().Contains("preferences file"));
    EXPECT_EQ(AtomicFile::Read(h.dataDir() / "preferences.json.corrupt", 1000).Value(), c.contents);
    // The store works on: the next write makes a good file.
    Preferences::SetInt("Index_Level", 2);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 2);
  }
}

}  // namespace
}  // namespace platform::testing
