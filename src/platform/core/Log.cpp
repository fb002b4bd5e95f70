#include "platform/core/Log.h"

#include <cstdio>
#include <string>

#include "platform/core/FileHandle.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {
// The process's own outputs, whichever Runtime writes to them: a capture is scoped by
// its owner, and the file is never destroyed (a destructor of some other static may
// still log on the way out).
LogCapture* gCapture = nullptr;
FileHandle& gFile = *new FileHandle();
// Whether a run echoes to stderr is the run's own choice.
struct Echo {
  bool on = true;
};
bool& EchoOn() { return Runtime::Current().Get<Echo>().on; }
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  if (EchoOn()) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (gFile.IsOpen()) {
    // One write a line, unbuffered: a crash loses no line that was logged before it.
    std::string line = prefix;
    line.append(text);
    line += '\n';
    (void)gFile.WriteAll(line);
  }
  if (gCapture) gCapture->lines_.push_back({level, std::string(text)});
}

Result<void> Log::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  // The log is a stream of the current run, not saved state, so it is appended to
  // directly rather than written atomically. The previous run's lines go only once the
  // path has proved to be a plain file of ours.
  Result<FileHandle> file = FileHandle::Open(path, FileHandle::Access::Append);
  if (!file) return Failure{file.Error()};
  if (Result<void> emptied = file.Value().Truncate(); !emptied) return emptied;
  gFile = std::move(file).Value();
  return {};
}

void Log::CloseFile() { gFile = FileHandle(); }

void Log::SetEcho(bool echo) { EchoOn() = echo; }

LogCapture::LogCapture() : previous_(gCapture) { gCapture = this; }
LogCapture::~LogCapture() { gCapture = previous_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  // Counts messages, not occurrences: "aa" counts once for "a".
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace platform
