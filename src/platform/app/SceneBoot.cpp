/*
 * Chooses between loading by build index and loading by file from the form of the text, and needs
 * the SceneLoader system installed in the world beforehand.
 */
#include "platform/app/SceneBoot.h"

#include <cctype>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

namespace {
// At most nine digits after an optional minus, so std::stoi cannot overflow. "-1" counts as an
// index, while a ten-digit number is taken as a file name.
bool IsIndex(const std::string& s) {
  size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() == start || s.size() > start + 9) return false;
  for (size_t i = start; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}
}  // namespace

bool SceneBoot::Start(World& world, const std::optional<std::string>& scene) {
  auto* loader = world.System<SceneLoader>();
  if (!loader) {
    Log::Error("cannot load a scene: the scene module is not installed");
    return false;
  }
  Result<void> status = !scene             ? loader->LoadNow(0)
                      : IsIndex(*scene) ? loader->LoadNow(std::stoi(*scene))
                                        : loader->LoadFileNow(*scene);
  if (!status) {
    Log::Error(status.Error());
    return false;
  }
  return true;
}

}  // namespace platform
