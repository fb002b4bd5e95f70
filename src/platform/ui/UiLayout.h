#pragma once
// Where any UI object is on the screen: walks up to the canvas, applying each Rect
// (see Rect.h) and each object's scale on the way down. Computed on request from the
// current values, so a tweened anchored position or scale shows the same frame.
#include "platform/core/Vector2.h"
#include "platform/ui/ScreenBox.h"

namespace platform {
class SceneObject;
}

namespace platform::ui {

class Canvas;

struct Placement {
  ScreenBox box;        // pixels, origin top left
  Vector2 pivot;        // the pivot point, pixels
  Vector2 unitScale{1, 1};  // pixels per UI unit inside this object (canvas and scales)
  Vector2 size;         // UI units, before this object's own scale
  Canvas* canvas = nullptr;
};

class Rect;

class UiLayout {
 public:
  static Placement Of(const SceneObject& object);
  // The placement of `object` inside its parent's placement `parent` (a walk down the
  // hierarchy places each object once this way).
  static Placement Inside(const Placement& parent, const SceneObject& object);
  // The same with the object's first canvas and rect already looked up (null when none).
  static Placement Inside(const Placement& parent, const SceneObject& object, Canvas* canvas, const Rect* rect);
  // The whole screen at `scale` pixels per UI unit.
  static Placement Screen(float scale);
};

}  // namespace platform::ui
