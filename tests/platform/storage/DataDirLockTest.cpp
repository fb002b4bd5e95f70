#include "platform/storage/DataDirLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>

#include "support/ChildProcess.h"
#include "support/PlantedEntry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(DataDirLock, OneHolderPerDirectoryUntilItLetsGo) {
  TempDir dir, other;
  std::optional<DataDirLock> held;
  {
    Result<DataDirLock> first = DataDirLock::Acquire(dir.path());
    ASSERT_TRUE(first) << first.Error();
    // The lock moves into held so that it outlives this block. The emptied result is destroyed at
    // the brace, and that must not release the directory.
    held.emplace(std::move(first).Value());
  }
  // Another process, as a second instance of the game would be.
  EXPECT_EQ(RunInChild(
                [&] {
                  Result<DataDirLock> second = DataDirLock::Acquire(dir.path());
                  return !second && second.Error().find("in use") != std::string::npos;
                },
                std::chrono::seconds(10)),
            ChildEnd::Passed);
  EXPECT_TRUE(DataDirLock::Acquire(other.path())) << "another directory is free";
  // Destroying the lock object is what lets the directory go.
  held.reset();
  EXPECT_EQ(RunInChild([&] { return DataDirLock::Acquire(dir.path()).Ok(); }, std::chrono::seconds(10)),
            ChildEnd::Passed)
      << "free again once the holder lets go";
}

// A data directory that is missing or not a directory: the error names it, and no
// advice to remove a lock file that is not there.
TEST(DataDirLock, AnUnusableDirectoryIsAnErrorNotAHang) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "x";
  for (const char* name : {"missing", "file"}) {
    SCOPED_TRACE(name);
    Result<DataDirLock> lock = DataDirLock::Acquire(dir.path() / name);
    ASSERT_FALSE(lock);
    EXPECT_NE(lock.Error().find((dir.path() / name).string()), std::string::npos) << lock.Error();
    EXPECT_EQ(lock.Error().find("remove it"), std::string::npos) << lock.Error();
  }
}

// Something else where the lock file belongs is not taken for a lock, not followed and
// not removed (removing it could break a lock a starting instance just took): the game
// refuses to start and says what is there and what to do.
TEST(DataDirLock, WhatIsNotAPlainLockFileStopsTheStartWithTheFix) {
  ExpectEveryPlantedEntryRefused(
      DataDirLock::kFileName,
      [](const auto& dir, const auto&) -> std::optional<std::string> {
        Result<DataDirLock> lock = DataDirLock::Acquire(dir);
        if (lock) return std::nullopt;
        return lock.Error();
      },
      "remove it");
}

TEST(DataDirLock, ALockFileThisUserMayNotOpenIsNamedWithTheFix) {
  TempDir dir;
  const auto path = dir.path() / DataDirLock::kFileName;
  std::ofstream(path) << "1\n";
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const ChildEnd end = RunInChild(
      [&] {
        // Root opens any file; a player does not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return false;
        Result<DataDirLock> lock = DataDirLock::Acquire(dir.path());
        return !lock && lock.Error().find(path.string()) != std::string::npos &&
               lock.Error().find("Permission denied") != std::string::npos &&
               lock.Error().find("read and write access") != std::string::npos;
      },
      std::chrono::seconds(10));
  EXPECT_EQ(end, ChildEnd::Passed);
}

}  // namespace
}  // namespace platform::testing
