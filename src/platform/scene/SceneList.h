#pragma once
// The chain of scenes by build index (assets/build.json; 0 is the start-up scene), as
// game code sees it. Every call acts on the current world. Loads happen at the end of
// the frame; a scene that fails to load is logged and the current one stays.
#include <string>

#include "platform/scene/SceneLoadHandle.h"

namespace platform {

class SceneList {
 public:
  static int Count();
  // The loaded scene's build index; -1 before any or for a scene file outside the build.
  static int ActiveIndex();
  // Replaces the current scene at the end of this frame: its objects are destroyed with
  // their handlers (except those kept across scenes), then the new scene is built and its
  // creation handlers run. An index outside 0..Count()-1 is logged and ignored.
  static void Load(int index);
  // The same, spread over the next frames so that the calling frame does no loading work.
  static SceneLoadHandle LoadInBackground(int index);
  // A scene file by path (absolute, or relative to the working directory).
  static void LoadFile(const std::string& path);
};

}  // namespace platform
