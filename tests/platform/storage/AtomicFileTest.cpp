/*
 * Checks on real files that a write replaces its target whole or leaves it as it was, by way of a
 * temporary file and a rename. Besides contents, the tests list the directory, where a stray
 * temporary file would show. Forked children and a hook before the rename stage a crash and two
 * writers at once, while an open-fault hook stages system errors. A hook set in a child ends with
 * that process, but one set in the test process stays until it is cleared. Bounded reads, setting
 * damaged files aside and removing leftovers are covered as well.
 */
#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include "platform/storage/FileReader.h"
#include "support/ChildProcess.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Sorted because directory iteration has no fixed order, so callers can compare the result with a
// literal list.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, WritesReplacesAndReadsBack) {
  TempDir dir;
  auto path = dir.path() / "save.dat";
  // The length is given because a plain C string would end at the null after 3 bytes. The second
  // write is shorter than these 9, so any old bytes left behind would show.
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
    // _exit skips destructors and exit handlers, so the child does not remove the TempDir the
    // parent still needs. Status 7 differs from the 0 below, which the child returns only if the
    // hook never fired.
    AtomicFile::SetBeforeRenameHook([](const std::filesystem::path&) { _exit(7); });
    // The hook ends the child before the write can report anything.
    (void)WriteFileAtomic(path, std::string(1 << 20, 'x'));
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

// A file handed over in pieces is the pieces in order; a writer that gives up part way
// leaves the old file as it was and no temporary file.
TEST(AtomicFile, StreamedWritesAreWholeOrNotAtAll) {
  TempDir dir;
  auto path = dir.path() / "save.dat";
  // The chain stops at the first put that returns false, so the empty piece has to count as a
  // success for the last piece to be written.
  Result<void> written = AtomicFile::WriteStreamed(path, [](const AtomicFile::Put& put) {
    return put("first ") && put("") && put(std::string(10000, 'x')) && put(" last");
  });
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(AtomicFile::Read(path, 1u << 20).Value(), "first " + std::string(10000, 'x') + " last");

  // The put itself may succeed; it is the writer's false that abandons the file.
  Result<void> abandoned = AtomicFile::WriteStreamed(path, [](const AtomicFile::Put& put) {
    put("half of a new file");
    return false;
  });
  ASSERT_FALSE(abandoned);
  EXPECT_NE(abandoned.Error().find("save.dat"), std::string::npos) << abandoned.Error();
  EXPECT_EQ(AtomicFile::Read(path, 1u << 20).Value(), "first " + std::string(10000, 'x') + " last");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.dat"}) << "no temporary file is left";
}

// The save steps tell a file the system refuses from one whose contents are wrong by the
// error number a failure carries.
TEST(AtomicFile, AFailureToReachTheFileCarriesTheSystemsErrorAndAFaultInItDoesNot) {
  TempDir dir;
  const auto path = dir.path() / "save.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "old contents"));
  // The file holds 12 bytes against a limit of 4, so it opens and is then refused without a system
  // error.
  EXPECT_EQ(AtomicFile::Read(path, 4).ErrorCode(), 0) << "too long is what is in it";
  EXPECT_EQ(AtomicFile::Read(dir.path() / "none.dat", 100).ErrorCode(), ENOENT);
  // A return of 0 lets the open go ahead and anything else is the error to report. The write must
  // reach this hook under the target's name, not its temporary file's, as other paths pass.
  AtomicFile::SetOpenFaultHook([&](const std::filesystem::path& p, AtomicFile::Access access) {
    if (p != path) return 0;
    return access == AtomicFile::Access::Read ? EIO : ENOSPC;
  });
  const Result<std::string> read = AtomicFile::Read(path, 100);
  const Result<FileReader> reader = FileReader::Open(path);
  const Result<void> written = WriteFileAtomic(path, "new contents");
  // The hook refers to this test's local path, so it must be gone before the test ends, and the
  // last read below needs it cleared too.
  AtomicFile::SetOpenFaultHook(nullptr);
  EXPECT_EQ(read.ErrorCode(), EIO);
  EXPECT_EQ(reader.ErrorCode(), EIO);
  EXPECT_EQ(written.ErrorCode(), ENOSPC);
  EXPECT_NE(written.Error().find("No space left on device"), std::string::npos) << written.Error();
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "old contents");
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

// The newest copy takes the plain .corrupt name and the older ones move up a number. After round 4
// the places hold copies 4, 3 and 2; round 5 drops copy 2 and leaves 5, 4 and 3.
TEST(AtomicFile, EachDamagedCopyIsKeptUpToABoundOldestDroppedFirst) {
  TempDir dir;
  auto path = dir.path() / "dataUI.dat";
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(WriteFileAtomic(path, "copy " + std::to_string(i)));
    ASSERT_TRUE(AtomicFile::SetAside(path));
  }
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"dataUI.dat.corrupt", "dataUI.dat.corrupt.1",
                                                           "dataUI.dat.corrupt.2"}));
  EXPECT_EQ(AtomicFile::Read(dir.path() / "dataUI.dat.corrupt", 100).Value(), "copy 5");
  EXPECT_EQ(AtomicFile::Read(dir.path() / "dataUI.dat.corrupt.1", 100).Value(), "copy 4");
  EXPECT_EQ(AtomicFile::Read(dir.path() / "dataUI.dat.corrupt.2", 100).Value(), "copy 3");
}

TEST(AtomicFile, ASetAsideThatCannotHappenSaysSo) {
  TempDir dir;
  auto path = dir.path() / "dataUI.dat";
  ASSERT_TRUE(WriteFileAtomic(path, "garbage"));
  // Every copy's place is taken by a directory that cannot be removed or replaced.
  for (const char* name : {"dataUI.dat.corrupt", "dataUI.dat.corrupt.1", "dataUI.dat.corrupt.2"}) {
    // The inner directory keeps each place non-empty, so a plain remove fails, and a file cannot
    // be renamed over a directory.
    std::filesystem::create_directories(dir.path() / name / "inside");
  }
  auto aside = AtomicFile::SetAside(path);
  ASSERT_FALSE(aside);
  EXPECT_NE(aside.Error().find("dataUI.dat"), std::string::npos) << aside.Error();
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "garbage") << "the file stays where it was";
}

// Only regular files are read, without blocking on open, and only up to the bound.
TEST(AtomicFile, ReadRefusesSpecialFilesAndOverlongOnes) {
  TempDir dir;
  const auto fifo = dir.path() / "fifo.dat";
  // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would wait
  // forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto device = dir.path() / "zero.dat";
  // Reading this device never reaches an end. A reader that watched only the size would report the
  // length instead of the file type.
  std::filesystem::create_symlink("/dev/zero", device);
  const auto big = dir.path() / "big.dat";
  ASSERT_TRUE(WriteFileAtomic(big, std::string(5000, 'x')));
  struct Case {
    std::filesystem::path path;
    const char* message;
  };
  for (const Case& c : {Case{fifo, "not a regular file"}, Case{device, "not a regular file"},
                        Case{big, "longer than 4096 bytes"}, Case{dir.path(), "not a regular file"}}) {
    SCOPED_TRACE(c.path.string());
    // Run in a child with a time limit so that a read that blocks shows up as TimedOut instead of
    // hanging the whole test run.
    const ChildEnd end = RunInChild(
        [&] {
          Result<std::string> r = AtomicFile::Read(c.path, 4096);
          return !r && r.Error().find(c.message) != std::string::npos;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "blocked" : "read or wrong message");
  }
  // The bound is inclusive: 5000 bytes pass a limit of 5000.
  EXPECT_EQ(AtomicFile::Read(big, 5000).Value().size(), 5000u);
}

// A second process writing the same file at the same moment must not spoil the first
// one's write: each has a temporary file of its own.
TEST(AtomicFile, TwoProcessesWritingOneFileBothSucceed) {
  TempDir dir;
  auto path = dir.path() / "dataUI.dat";
  // The pipes fix the order. The child finishes its temporary file and signals on ready, the
  // parent then completes its whole write, and only the byte on go lets the child rename. The
  // child's rename therefore comes last.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Set after the fork and in the child only, so the parent's own write does not stop at the
    // hook.
    AtomicFile::SetBeforeRenameHook([&](const std::filesystem::path&) {
      char b = 1;
      (void)!::write(ready[1], &b, 1);
      (void)!::read(go[0], &b, 1);
    });
    _exit(WriteFileAtomic(path, "child") ? 0 : 1);
  }
  char b = 0;
  ASSERT_EQ(::read(ready[0], &b, 1), 1);
  Result<void> mine = WriteFileAtomic(path, "parent");
  ASSERT_EQ(::write(go[1], &b, 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(mine) << mine.Error();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's write failed";
  EXPECT_EQ(AtomicFile::Read(path, 100).Value(), "child") << "the later rename wins, whole";
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"dataUI.dat"});
}

TEST(AtomicFile, LeftoverTemporaryFilesAreRecognisedAndRemoved) {
  TempDir dir;
  // Only the first two names end in .tmp followed by two numbers, so just those go. The others
  // lack the suffix, lack the numbers, or have a letter where the second number belongs.
  for (const char* name : {"dataUI.dat.tmp.123.0", "Zone1Grass20.dat.tmp.99.7", "dataUI.dat", "notes.tmp.txt",
                           "dataUI.dat.tmp", "preferences.json.tmp.1.x"}) {
    ASSERT_TRUE(WriteFileAtomic(dir.path() / name, "x"));
  }
  EXPECT_EQ(AtomicFile::RemoveLeftovers(dir.path()), 2);
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"dataUI.dat", "dataUI.dat.tmp", "notes.tmp.txt", "preferences.json.tmp.1.x"}));
}

}  // namespace
}  // namespace platform::testing
