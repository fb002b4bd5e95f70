/*
 * Checks that FileReader delivers a regular file piece by piece up to its end, and that opening
 * anything else is refused promptly, with a child process and a time limit guarding against a
 * blocked open.
 */
#include "platform/storage/FileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/storage/AtomicFile.h"
#include "support/ChildProcess.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

TEST(FileReader, ReadsARegularFileInPiecesToItsEnd) {
  TempDir dir;
  const auto path = dir.path() / "f.dat";
  // 7003 bytes do not divide evenly by the 1000-byte buffer, so the end falls inside a piece.
  const std::string contents = std::string(7000, 'a') + "end";
  ASSERT_TRUE(WriteFileAtomic(path, contents));
  Result<FileReader> file = FileReader::Open(path);
  ASSERT_TRUE(file) << file.Error();
  EXPECT_EQ(file.Value().Size(), contents.size());
  std::string back;
  char piece[1000];
  // Zero or a negative count ends the loop. A read error thus leaves the text short, and the
  // comparison below fails.
  for (ptrdiff_t n; (n = file.Value().Read(piece, sizeof piece)) > 0;) back.append(piece, size_t(n));
  EXPECT_EQ(back, contents);
}

TEST(FileReader, RefusesWhatIsNotARegularFileWithoutBlocking) {
  TempDir dir;
  const auto fifo = dir.path() / "fifo.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto device = dir.path() / "zero.dat";
  std::filesystem::create_symlink("/dev/zero", device);
  for (const auto& path : {fifo, device, dir.path(), dir.path() / "missing.dat"}) {
    SCOPED_TRACE(path.string());
    // Only the refusal is checked, not its wording, so the missing file can share the loop with
    // the special ones.
    const ChildEnd end = RunInChild([&] { return !FileReader::Open(path); }, std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "blocked" : "opened");
  }
}

}  // namespace
}  // namespace platform::testing
