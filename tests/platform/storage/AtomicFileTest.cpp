#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, WritesReplacesAndReadsBack) {
  TempDir dir;
  auto path = dir.path() / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(path, std::string("old\0bytes", 9)));
  Result<void> written = WriteFileAtomic(path, "new");
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "new");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.dat"}) << "no temporary file is left";
}

TEST(AtomicFile, CrashBeforeRenameLeavesTheOldFileWhole) {
  TempDir dir;
  auto path = dir.path() / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "old contents"));
  // The child dies between the synced temp write and the rename, as a crash would.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    AtomicFile::SetBeforeRenameHook([](const std::filesystem::path&) { _exit(7); });
    WriteFileAtomic(path, std::string(1 << 20, 'x'));
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 7) << "the crash hook must have fired";
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "old contents");
  // The next write goes through despite the leftover temporary file.
  ASSERT_TRUE(WriteFileAtomic(path, "after"));
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "after");
}

TEST(AtomicFile, FailureIsReportedAndNothingIsHalfWritten) {
  TempDir dir;
  Result<void> written = WriteFileAtomic(dir.path() / "missing-dir" / "f.dat", "x");
  ASSERT_FALSE(written);
  EXPECT_NE(written.Error().find("missing-dir"), std::string::npos);
  EXPECT_FALSE(AtomicFile::Read(dir.path() / "nope", 100));
}

TEST(AtomicFile, SetAsideKeepsTheDamagedBytes) {
  TempDir dir;
  auto path = dir.path() / "dataUI.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "garbage"));
  auto aside = AtomicFile::SetAside(path);
  ASSERT_TRUE(aside) << aside.Error();
  EXPECT_EQ(aside.Value().filename(), "dataUI.dat.corrupt");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(AtomicFile::Read(aside.Value(), 100).Value(), "garbage");
}

}  // namespace
}  // namespace platform::testing
