#include "save/SaveFailureNotice.h"

#include <cstring>
#include <set>
#include <utility>

namespace {
struct State {
  std::set<std::string> failing;  // paths whose last write failed
  std::optional<std::string> pending;
  bool told = false;  // the spell of failures now going on has been shown
};

State& Get() {
  static State state;
  return state;
}
}  // namespace

void SaveFailureNotice::Report(const std::string& path, bool written, int error) {
  State& s = Get();
  if (written) {
    s.failing.erase(path);
    if (s.failing.empty()) s.told = false, s.pending.reset();
    return;
  }
  s.failing.insert(path);
  if (s.told || s.pending) return;
  // Short enough for one line across a phone held upright.
  std::string text = "Progress not saved";
  if (error != 0) text += std::string(": ") + std::strerror(error);
  s.pending = text + ". Trying again.";
}

std::optional<std::string> SaveFailureNotice::Take() {
  State& s = Get();
  if (!s.pending) return std::nullopt;
  s.told = true;
  return std::exchange(s.pending, std::nullopt);
}

void SaveFailureNotice::Reset() { Get() = State{}; }
