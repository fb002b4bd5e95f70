// The one way the game opens a file of its own: whatever the access, nothing but a
// regular file is opened, nothing is waited on, and the refusal says what stands there.
#include "platform/core/FileHandle.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "support/PlantedEntry.h"

namespace platform::testing {
namespace {

using Access = FileHandle::Access;
constexpr Access kEveryAccess[] = {Access::Read, Access::ReadWrite, Access::Append};

TEST(FileHandle, EveryAccessRefusesWhatIsNotARegularFile) {
  for (Access access : kEveryAccess) {
    SCOPED_TRACE(static_cast<int>(access));
    ExpectEveryPlantedEntryRefused("own.txt", [access](const auto&, const auto& path) -> std::optional<std::string> {
      Result<FileHandle> file = FileHandle::Open(path, access);
      if (file) return std::nullopt;
      return file.Error();
    });
    Result<FileHandle> device = FileHandle::Open("/dev/null", access);
    ASSERT_FALSE(device);
    EXPECT_NE(device.Error().find("/dev/null is not a regular file but a character device"), std::string::npos)
        << device.Error();
  }
}

TEST(FileHandle, ReadingLeavesAMissingFileMissingWritingMakesIt) {
  TempDir dir;
  const auto path = dir.path() / "own.txt";
  Result<FileHandle> read = FileHandle::Open(path, Access::Read);
  ASSERT_FALSE(read);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(path));

  Result<FileHandle> appended = FileHandle::Open(path, Access::Append);
  ASSERT_TRUE(appended) << appended.Error();
  ASSERT_TRUE(appended.Value().WriteAll("one\n"));
  Result<FileHandle> written = FileHandle::Open(path, Access::ReadWrite);
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(written.Value().SizeAtOpen(), 4u);
  ASSERT_TRUE(written.Value().Truncate());
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace platform::testing
