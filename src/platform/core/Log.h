#pragma once
// The game's log: info and error lines to stderr and, once the application names it, to
// a file (the run's "log.txt" in the data directory). Tests capture lines with a
// LogCapture instead of reading stderr.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Starts writing `path` (truncating the previous run's file). Before this is called
  // lines go to stderr only; a path that is not a regular file (a symbolic link, a FIFO,
  // a directory) or cannot be opened leaves it that way, is not touched, and the failure
  // names it. Never blocks.
  static Result<void> OpenFile(const std::filesystem::path& path);
  static void CloseFile();
  // Stderr echo can be turned off (tests keep the console quiet); it is on again in the
  // next Runtime.
  static void SetEcho(bool echo);
};

// While alive, every line is also recorded here. Captures nest; the innermost records.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* previous_;
};

}  // namespace platform
