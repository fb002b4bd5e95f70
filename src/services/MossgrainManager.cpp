#include "services/MossgrainManager.h"

#include "platform/core/World.h"

namespace Mossgrain::Manager {

platform::Ref<MossgrainManager::Helper> MossgrainManager::helper;

void MossgrainManager::Helper::OnCreate() {
  // One helper only: a second one removes its own object.
  if (helper && helper.Get() != this) {
    platform::World::Current().Destroy(Owner());
    return;
  }
  platform::KeepAcrossScenes(Owner());
}

void MossgrainManager::InstantateHelper() {
  if (helper) return;
  platform::SceneObject& object = platform::World::Current().CreateObject(_helperName);
  helper = platform::Ref<Helper>(object.Add<Helper>());
}

}  // namespace Mossgrain::Manager
