#include "platform/app/SceneBoot.h"

#include "platform/core/Log.h"

namespace platform {

bool SceneBoot::Start(World&, const std::optional<std::string>& scene) {
  Log::Info(scene ? "scene " + *scene + " requested; scene files are not loadable yet" : "start-up scene: empty");
  return true;
}

}  // namespace platform
