#pragma once
// The F1 inspector: an ImGui window with frame statistics, the scene tree, and for the
// selected object its placement, active flag and every component's described fields,
// all editable while the game runs. Call Draw inside an open ImGui frame.
#include "platform/core/Ref.h"
#include "platform/render/GrassLod.h"

namespace platform {

class SceneObject;
class World;
struct RenderStats;

class SceneBrowser {
 public:
  bool open = false;

  // `quality`: 0 Low, 1 Medium, 2 High, 3 Auto; the combo changes it.
  void Draw(World& world, const RenderStats& stats, int& quality);
  // The object whose fields are shown; null when none.
  SceneObject* Selected() const { return selected_.Get(); }
  void Select(SceneObject* o) { selected_ = o; }

 private:
  void Tree(SceneObject& o);
  void Details(SceneObject& o);
  Ref<SceneObject> selected_;
};

}  // namespace platform
