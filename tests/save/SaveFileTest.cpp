/*
 * Runs SaveFile::Save and SaveFile::Load on real files and checks after a call what it returned,
 * what the directory then holds and what was logged. The fixture gives each test its own empty
 * directory and log capture, so exact file and line counts can be demanded. Damage is made from
 * the valid sample streams of SaveSamples.h, by cutting one short or by storing one under another
 * record's file name.
 */
#include "save/SaveFile.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "save/SaveCodec.h"
#include "save/SaveSamples.h"

using namespace save_test;
namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SaveFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  platform::LogCapture log;
};

TEST_F(SaveFileTest, MissingFileLeavesTheRecordAndLogsNothing) {
  // Filled in beforehand, so a Load that reset or overwrote the record would show.
  SaveDataPlayer player{5, true};
  EXPECT_EQ(SaveFile::Load(dir.path() / "dataPlayer.dat", player), SaveFileStatus::Missing);
  EXPECT_EQ(player.levelCharacter, 5);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveFileTest, SavedRecordLoadsBack) {
  const fs::path path = dir.path() / "dataUI.dat";
  ASSERT_TRUE(SaveFile::Save(path, SaveDataUI{250, 1, 2, 3, 0, 0, 1}));
  SaveDataUI ui;
  EXPECT_EQ(SaveFile::Load(path, ui), SaveFileStatus::Loaded);
  EXPECT_EQ(ui.totalMoney, 250);
  EXPECT_EQ(ui.currentLvlCountBlades, 3);
  // A successful save must leave no temporary file beside the target.
  EXPECT_FALSE(fs::exists(dir.path() / "dataUI.dat.tmp"));
}

TEST_F(SaveFileTest, DamagedFileIsLoggedAndSetAsideAndNothingElseIsTouched) {
  const fs::path path = dir.path() / "dataCollection.dat";
  const fs::path other = dir.path() / "dataPlayer.dat";
  // The first 300 bytes are a genuine start of a stream, so the reader gets going and then runs
  // out of data; hence "stream ends" in the log line checked below.
  const std::string damaged = SampleBytes("collection").substr(0, 300);
  WriteBytes(path, damaged);
  ASSERT_TRUE(SaveFile::Save(other, SaveDataPlayer{4, false}));
  const std::string otherBefore = ReadFile(other);

  SaveDataCollection collection{{1}, {}, {}};
  EXPECT_EQ(SaveFile::Load(path, collection), SaveFileStatus::Damaged);
  EXPECT_EQ(collection.addedListItems, (std::vector<int32_t>{1}));  // untouched
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadFile(dir.path() / "dataCollection.dat.corrupt"), damaged);
  EXPECT_EQ(ReadFile(other), otherBefore);
  // Exactly two entries may remain, dataCollection.dat.corrupt and dataPlayer.dat; a leftover
  // temporary file or a second copy would make it three.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u);

  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find(path.string()), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("stream ends"), std::string::npos) << log.Lines()[0].text;

  // The owner saves its defaults next; the set-aside copy stays.
  ASSERT_TRUE(SaveFile::Save(path, SaveDataCollection{}));
  EXPECT_EQ(ReadFile(dir.path() / "dataCollection.dat.corrupt"), damaged);
}

// A link in place of a save would read (and, set aside as a file, lose) what lies outside
// the data directory: the link itself is set aside and what it names stays as it was.
TEST_F(SaveFileTest, ALinkIsSetAsideWithoutReadingWhatItNames) {
  TempDir outside;
  const fs::path target = outside.path() / "elsewhere.dat";
  // The target is a valid save with level 7, so a Load that followed the link would succeed and
  // replace the 1 below.
  ASSERT_TRUE(SaveFile::Save(target, SaveDataPlayer{7, true}));
  const std::string targetBefore = ReadFile(target);
  const fs::path path = dir.path() / "dataPlayer.dat";
  fs::create_symlink(target, path);

  SaveDataPlayer player{1, false};
  EXPECT_EQ(SaveFile::Load(path, player), SaveFileStatus::Damaged);
  EXPECT_EQ(player.levelCharacter, 1);
  EXPECT_TRUE(log.Contains("symbolic link, which is not followed"));
  // is_symlink looks at the entry itself, which shows that the link was renamed rather than a copy
  // made of what it names.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dataPlayer.dat.corrupt"));
  ASSERT_TRUE(SaveFile::Save(path, SaveDataPlayer{2, false}));
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(ReadFile(target), targetBefore);
}

TEST_F(SaveFileTest, AnotherRecordKindCountsAsDamaged) {
  const fs::path path = dir.path() / "dataPlayer.dat";
  // The zones stream is intact, so only the check of the record kind can refuse it.
  WriteBytes(path, SampleBytes("zones"));
  SaveDataPlayer player;
  EXPECT_EQ(SaveFile::Load(path, player), SaveFileStatus::Damaged);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("expected SaveDataPlayer, found ZonesData"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir.path() / "dataPlayer.dat.corrupt"));
}

TEST_F(SaveFileTest, FileOverTheSizeLimitIsNotReadIn) {
  const fs::path path = dir.path() / "Zone1Grass20.dat";
  WriteBytes(path, SampleBytes("zones"));
  NrbfLimits limits;
  // File and record kind match here, which leaves the 1000-byte limit as the sole ground for
  // refusal. An oversized file is set aside like a damaged one.
  limits.maxStreamBytes = 1000;
  ZonesData zones;
  EXPECT_EQ(SaveFile::Load(path, zones, limits), SaveFileStatus::Damaged);
  EXPECT_TRUE(fs::exists(dir.path() / "Zone1Grass20.dat.corrupt"));
}

TEST_F(SaveFileTest, FailedSaveIsLoggedAndLeavesNoFile) {
  // The parent directory does not exist, so the file cannot be created, and Save must report that
  // by returning false.
  const fs::path path = dir.path() / "no-such-dir" / "dataPlayer.dat";
  EXPECT_FALSE(SaveFile::Save(path, SaveDataPlayer{}));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
