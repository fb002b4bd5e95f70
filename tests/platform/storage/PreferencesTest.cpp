/*
 * Checks the integer store kept in preferences.json in the data directory. Values are set, the
 * store is restarted or reloaded, and they are read back, so they have to come from the file. The
 * other tests put a damaged or special file in its place and call Reload; reads must then give
 * defaults, and the log must say what happened to the file.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/storage/AtomicFile.h"
#include <sys/stat.h>

#include "support/ChildProcess.h"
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
  // From here on the values can be right only if the changes, including the deletion, reached the
  // disk.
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
  // The first two cases fail as a whole, the last two through a single value. 99999999999 is valid
  // JSON but exceeds a 32-bit int, whose maximum is 2147483647.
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
    // The damaged bytes are kept unchanged under the .corrupt name.
    EXPECT_EQ(AtomicFile::Read(h.dataDir() / "preferences.json.corrupt", 1000).Value(), c.contents);
    // The store works on: the next write makes a good file.
    Preferences::SetInt("Index_Level", 2);
    // Reloading makes the next read come from the file, not from the value just set in memory.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 2);
  }
}

// A FIFO must not block the start-up; a link to an endless device must not be read.
TEST(Preferences, ASpecialFileIsRefusedWithoutBlocking) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"endless device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHarness h;
    c.make(h.dataDir() / "preferences.json");
    Preferences::Reload();
    // The first read after Reload happens in the child, so a load that waits until then can block
    // only the child.
    const ChildEnd end = RunInChild(
        [&] {
          // The log is checked inside the child as well, since lines logged there do not appear in
          // the parent's copy of the harness.
          return Preferences::GetInt("Index_Level", 1) == 1 && h.log().Contains("is not a regular file");
        },
        std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "start-up blocked" : "not refused cleanly");
  }
}

TEST(Preferences, ADamagedFileThatCannotBeMovedIsNotReportedAsMoved) {
  SceneHarness h;
  ASSERT_TRUE(WriteFileAtomic(h.dataDir() / "preferences.json", "{broken"));
  // What a read-only directory does to the move, for any user: every copy's place is
  // taken by a directory that cannot be replaced.
  for (const char* name : {"preferences.json.corrupt", "preferences.json.corrupt.1", "preferences.json.corrupt.2"})
    std::filesystem::create_directories(h.dataDir() / name / "inside");
  Preferences::Reload();
  // The store still starts empty when the damaged file has to stay where it is.
  EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 1);
  // The log must not claim a move that failed, or someone would look for a copy that does not
  // exist.
  EXPECT_FALSE(h.log().Contains("moved to"));
  EXPECT_TRUE(h.log().Contains("could not be moved aside"));
}

}  // namespace
}  // namespace platform::testing
