#pragma once
// The drawing of every sprite shape with ImGui primitives, in the box (x, y, w, h) in
// pixels, its natural colours multiplied by `tint`.
#include "platform/core/Color.h"
#include "platform/ui/Sprite.h"

struct ImDrawList;

namespace platform::ui {

class SpritePainter {
 public:
  static void Paint(ImDrawList* list, SpriteShape shape, float x, float y, float w, float h, Color tint);
};

}  // namespace platform::ui
