/*
 * Checks that a data directory has one holder at a time. The test process takes the lock and child
 * processes try for the same directory, first while it is held and again after its release, each
 * under a time limit so that waiting counts as failure.
 */
#include "platform/storage/DataDirLock.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/ChildProcess.h"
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

TEST(DataDirLock, AMissingDirectoryIsAnErrorNotAHang) {
  TempDir dir;
  Result<DataDirLock> lock = DataDirLock::Acquire(dir.path() / "missing");
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.Error().find("missing"), std::string::npos) << lock.Error();
}

}  // namespace
}  // namespace platform::testing
