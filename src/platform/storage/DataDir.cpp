/*
 * Chooses the data directory once per Runtime and remembers it. The first Path() call resolves and
 * creates it; later calls return the same path, so changes to the environment go unnoticed until
 * Override or ClearOverride drops the remembered value.
 */
#include "platform/storage/DataDir.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Paths {
  std::optional<std::filesystem::path> override;
  std::optional<std::filesystem::path> resolved;
};
Paths& State() { return Runtime::Current().Get<Paths>(); }

std::filesystem::path Resolve() {
  if (const auto& o = State().override) return *o;
  // A variable set to an empty string counts as unset, and the next choice is tried.
  if (const char* d = std::getenv("MOWFIELD_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "mowfield";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/mowfield";
  return "mowfield-data";
}
}  // namespace

std::filesystem::path DataDir::Path() {
  auto& resolved = State().resolved;
  if (!resolved) {
    resolved = Resolve();
    // A failure to create it is not reported here; the path is returned all the same, and opening
    // a file in it then fails.
    std::error_code ec;
    std::filesystem::create_directories(*resolved, ec);
  }
  return *resolved;
}

void DataDir::Override(const std::filesystem::path& dir) {
  State().override = dir;
  // Makes the next Path() resolve again; files in the earlier directory are not moved.
  State().resolved.reset();
}

void DataDir::ClearOverride() {
  State() = Paths{};
}

}  // namespace platform
