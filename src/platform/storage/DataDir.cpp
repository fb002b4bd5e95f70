/*
 * Works out the data directory once and hands the same result back until an override is set or
 * cleared. Both of those forget the result, so the next Path call resolves and creates the
 * directory again.
 */
#include "platform/storage/DataDir.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace platform {

namespace {
std::optional<std::filesystem::path> gOverride;
std::optional<std::filesystem::path> gResolved;

std::filesystem::path Resolve() {
  if (gOverride) return *gOverride;
  // A variable set to an empty string counts as unset, here and in the two steps below.
  if (const char* d = std::getenv("MOWFIELD_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "mowfield";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/mowfield";
  return "mowfield-data";
}
}  // namespace

std::filesystem::path DataDir::Path() {
  if (!gResolved) {
    gResolved = Resolve();
    std::error_code ec;
    // A failure is not reported here; it shows when a file in the directory is first opened or
    // written.
    std::filesystem::create_directories(*gResolved, ec);
  }
  return *gResolved;
}

void DataDir::Override(const std::filesystem::path& dir) {
  gOverride = dir;
  gResolved.reset();
}

void DataDir::ClearOverride() {
  gOverride.reset();
  gResolved.reset();
}

}  // namespace platform
