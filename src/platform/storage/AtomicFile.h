#pragma once
// Whole-file reads and crash-safe whole-file writes. Every file the game writes goes
// through WriteFileAtomic: after a crash at any point the target holds either its old
// or its new contents, never a mix.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class AtomicFile {
 public:
  // How many set-aside copies of one file are kept (NAME.corrupt, NAME.corrupt.1, ...).
  static constexpr int kKeptCopies = 3;

  // Writes a temporary file of this process beside `path` (two processes never share
  // one), flushes and fsyncs it, renames it over `path` and fsyncs the directory. On
  // failure the old file is untouched and no temporary file is left.
  static Result<void> Write(const std::filesystem::path& path, std::string_view bytes);
  // The same, with the contents handed over piece by piece: `produce` calls `put` for
  // each piece in order and returns false to give up (put returns false once a write has
  // failed). A large file so needs no buffer of its own size.
  using Put = std::function<bool(std::string_view piece)>;
  static Result<void> WriteStreamed(const std::filesystem::path& path, const std::function<bool(const Put& put)>& produce);
  // The whole file. Only a regular file is read (a FIFO, a device or a directory is
  // refused without blocking), and only up to `maxBytes`: a longer file is refused.
  // A missing file is an error too.
  static Result<std::string> Read(const std::filesystem::path& path, size_t maxBytes);
  // Moves a damaged file aside as NAME.corrupt so the next save does not overwrite what
  // the player may still want back. Older copies move on to NAME.corrupt.1, .2, ...; the
  // oldest beyond kKeptCopies is dropped. Returns where the file went, or why it stayed.
  static Result<std::filesystem::path> SetAside(const std::filesystem::path& path);

  // Whether a file name is one of WriteFileAtomic's temporary files ("NAME.tmp.PID.N").
  static bool IsTemporaryName(const std::string& fileName);
  // Removes the temporary files a killed run left in `dir`. Only safe while no other
  // process writes there (the data directory's lock is held). Returns how many went.
  static int RemoveLeftovers(const std::filesystem::path& dir);

  // Test seam for files the system will not let us have (tests run with rights that no
  // permission bit stops): consulted before every open for reading (Read, FileReader)
  // and for writing (Write, WriteStreamed, with the target's path); a non-zero error
  // number it returns fails that open as the system would. An empty hook removes it.
  enum class Access { Read, Write };
  static void SetOpenFaultHook(std::function<int(const std::filesystem::path& path, Access access)> hook);
  static int OpenFault(const std::filesystem::path& path, Access access);

  // Test hook: called after the temporary file is written and synced, before the rename.
  // A test that wants to simulate a crash ends the process here.
  static void SetBeforeRenameHook(std::function<void(const std::filesystem::path& temp)> hook);
};

inline Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  return AtomicFile::Write(path, bytes);
}

}  // namespace platform
