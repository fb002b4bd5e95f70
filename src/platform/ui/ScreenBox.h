#pragma once
// A rectangle on the screen in pixels, origin at the top left, y down (as the pointer).
#include "platform/core/Vector2.h"

namespace platform::ui {

struct ScreenBox {
  float x = 0, y = 0, width = 0, height = 0;

  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool operator==(const ScreenBox&) const = default;
};

}  // namespace platform::ui
