#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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
    const char* said;
  };
  const Case cases[] = {
      {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is not a regular file"},
      {"link to an endless device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "symbolic link, which is not followed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHarness h;
    c.make(h.dataDir() / "preferences.json");
    Preferences::Reload();
    const ChildEnd end = RunInChild(
        [&] { return Preferences::GetInt("Index_Level", 1) == 1 && h.log().Contains(c.said); },
        std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "start-up blocked" : "not refused cleanly");
  }
}

// A link planted in the data directory must not lead the store to read outside it: it is
// set aside like a damaged file, what it names is left as it was, and the next write makes
// a plain file of the game's own.
TEST(Preferences, ALinkIsNotFollowedOutOfTheDataDirectory) {
  SceneHarness h;
  const std::filesystem::path outside = h.dataDir().parent_path() / (h.dataDir().filename().string() + "-outside.json");
  ASSERT_TRUE(WriteFileAtomic(outside, "{\"Index_Level\": 3}\n"));
  std::filesystem::create_symlink(outside, h.dataDir() / "preferences.json");
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 1);
  EXPECT_TRUE(h.log().Contains("symbolic link, which is not followed"));
  EXPECT_TRUE(std::filesystem::is_symlink(h.dataDir() / "preferences.json.corrupt"));
  Preferences::SetInt("Index_Level", 2);
  EXPECT_FALSE(std::filesystem::is_symlink(h.dataDir() / "preferences.json"));
  EXPECT_EQ(AtomicFile::Read(outside, 1000).Value(), "{\"Index_Level\": 3}\n");
  std::filesystem::remove(outside);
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

std::string Text(const std::filesystem::path& path) {
  Result<std::string> text = AtomicFile::Read(path, 1 << 20);
  return text ? text.Value() : "(" + text.Error() + ")";
}

// The play-through lives in this one small file: damage to it must not send the player
// back to the first level of the first pass. The generation before the last write is
// taken instead, and put back in place.
TEST(Preferences, ADamagedFileFallsBackToThePreviousGoodGeneration) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string& good)> damage;
  };
  const Case cases[] = {
      {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"not json", [](const std::string&) { return std::string("\x01\x02 garbage"); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"not an object", [](const std::string&) { return std::string("[3, 2]"); }},
      {"wrong types", [](const std::string&) { return std::string(R"({"Index_Level": "3", "FinishAll": 2.5})"); }},
      {"out of range", [](const std::string&) { return std::string(R"({"Index_Level": 3, "FinishAll": 4294967296})"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHarness h;
    const auto file = h.dataDir() / "preferences.json";
    Preferences::SetInt("Index_Level", 3);
    Preferences::SetInt("FinishAll", 2);
    Preferences::SetInt("MaxLvlGrass", 5);  // the latest write: not in the backup yet
    const std::string damaged = c.damage(Text(file));
    ASSERT_TRUE(WriteFileAtomic(file, damaged));

    h.Restart();
    EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 3);
    EXPECT_EQ(Preferences::GetInt("FinishAll", 0), 2);
    EXPECT_EQ(Preferences::GetInt("MaxLvlGrass", 0), 0) << "one write behind";
    EXPECT_TRUE(h.log().Contains("preferences.json.bak is taken instead"));
    EXPECT_EQ(Text(h.dataDir() / "preferences.json.corrupt"), damaged) << "the damaged copy is kept";
    // Put back in place: the next start reads it without a word.
    h.Restart();
    EXPECT_EQ(Preferences::GetInt("FinishAll", 0), 2);
    EXPECT_EQ(h.log().Count("is damaged"), 1);
  }
}

TEST(Preferences, ADamagedFileNeverBecomesTheBackup) {
  SceneHarness h;
  const auto file = h.dataDir() / "preferences.json";
  Preferences::SetInt("FinishAll", 4);
  Preferences::SetInt("Index_Level", 2);
  Preferences::SetInt("Index_Level", 2);  // the backup now holds both
  // Damaged under the running game, which then writes again, and damaged once more.
  ASSERT_TRUE(WriteFileAtomic(file, "{\"FinishAll\": "));
  Preferences::SetInt("Index_Level", 3);
  ASSERT_TRUE(WriteFileAtomic(file, "{"));
  h.Restart();
  EXPECT_EQ(Preferences::GetInt("FinishAll", 0), 4);
  EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 2);
}

TEST(Preferences, AFileThatCannotBeReadIsLeftAloneForTheRun) {
  for (const int error : {EACCES, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    SceneHarness h;
    const auto file = h.dataDir() / "preferences.json";
    Preferences::SetInt("FinishAll", 4);
    Preferences::SetInt("Index_Level", 2);
    const std::string before = Text(file);
    const std::string backup = Text(h.dataDir() / "preferences.json.bak");
    AtomicFile::SetOpenFaultHook([&](const std::filesystem::path& p, AtomicFile::Access access) {
      return access == AtomicFile::Access::Read && p == file ? error : 0;
    });
    h.Restart();
    EXPECT_EQ(Preferences::GetInt("FinishAll", 0), 0) << "defaults for this run";
    EXPECT_TRUE(h.log().Contains("cannot be read"));
    EXPECT_TRUE(h.log().Contains(std::strerror(error)));
    Preferences::SetInt("Index_Level", 1);
    Preferences::SetInt("FinishAll", 1);
    AtomicFile::SetOpenFaultHook(nullptr);
    EXPECT_EQ(Text(file), before) << "not written over";
    EXPECT_EQ(Text(h.dataDir() / "preferences.json.bak"), backup);
    EXPECT_FALSE(std::filesystem::exists(h.dataDir() / "preferences.json.corrupt"));
    EXPECT_EQ(h.log().Count("preferences are not saved in this run"), 1);

    h.Restart();
    EXPECT_EQ(Preferences::GetInt("FinishAll", 0), 4);
    EXPECT_EQ(Preferences::GetInt("Index_Level", 1), 2);
  }
}

}  // namespace
}  // namespace platform::testing
