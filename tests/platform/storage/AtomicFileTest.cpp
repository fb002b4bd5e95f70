#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(AtomicFile, WritesReplacesAndReadsBack) {
  TempDir dir;
  auto path = dir.path() / "save.dat";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, std::string("old\0bytes", 9), &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(path, "new", &error)) << error;
  EXPECT_EQ(AtomicFile::Read(path).value(), "new");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.dat.tmp"));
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
  EXPECT_EQ(AtomicFile::Read(path).value(), "old contents");
  // The next write goes through despite the leftover temporary file.
  ASSERT_TRUE(WriteFileAtomic(path, "after"));
  EXPECT_EQ(AtomicFile::Read(path).value(), "after");
}

TEST(AtomicFile, FailureIsReportedAndNothingIsHalfWritten) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing-dir" / "f.dat", "x", &error));
  EXPECT_NE(error.find("missing-dir"), std::string::npos);
  EXPECT_FALSE(AtomicFile::Read(dir.path() / "nope", &error));
}

TEST(AtomicFile, SetAsideKeepsTheDamagedBytes) {
  TempDir dir;
  auto path = dir.path() / "dataUI.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "garbage"));
  auto aside = AtomicFile::SetAside(path);
  EXPECT_EQ(aside.filename(), "dataUI.dat.corrupt");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(AtomicFile::Read(aside).value(), "garbage");
}

}  // namespace
}  // namespace platform::testing
