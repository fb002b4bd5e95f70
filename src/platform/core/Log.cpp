/*
 * Writes each message as one line to stderr, to the open file and to the newest LogCapture,
 * skipping whichever is off or absent. Captures nest: an inner one takes the messages until it is
 * destroyed, then the outer one resumes. They must therefore be destroyed in reverse order of
 * creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

namespace {
LogCapture* gCapture = nullptr;
std::FILE* gFile = nullptr;
bool gEcho = true;
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Error ? "error: " : "";
  // The explicit length matters because a string_view need not end in a null.
  if (gEcho) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  if (gFile) {
    std::fprintf(gFile, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    // Flushed per line so the file keeps its last messages after a crash.
    std::fflush(gFile);
  }
  if (gCapture) gCapture->lines_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  // The log is a stream of the current run, not saved state, so it is appended to
  // directly rather than written atomically.
  gFile = std::fopen(path.c_str(), "w");
}

void Log::CloseFile() {
  if (gFile) std::fclose(gFile);
  gFile = nullptr;
}

void Log::SetEcho(bool echo) { gEcho = echo; }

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
