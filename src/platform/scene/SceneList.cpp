/*
 * Forwards each static call to the SceneLoader of the current world and keeps no state of its own.
 */
#include "platform/scene/SceneList.h"

#include <cassert>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace platform {

namespace {
// Looked up on each call, so a change of the current world takes effect at once.
SceneLoader& Loader() {
  auto* l = World::Current().System<SceneLoader>();
  assert(l && "the scene module is not installed in this world");
  return *l;
}
}  // namespace

int SceneList::Count() { return Loader().Count(); }
int SceneList::ActiveIndex() { return Loader().ActiveIndex(); }
void SceneList::Load(int index) { Loader().Request(index); }
SceneLoadHandle SceneList::LoadInBackground(int index) { return Loader().RequestInBackground(index); }
void SceneList::LoadFile(const std::string& path) { Loader().RequestFile(path); }

}  // namespace platform
