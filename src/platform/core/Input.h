#pragma once
// Platform-neutral input state for the current frame, filled by the window (or by a test).
// Pointer positions are in window pixels, origin at the top left.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Vector2.h"

namespace platform {

struct Touch {
  int id;
  Vector2 position;
  bool began;
  bool ended;
};

class Input {
 public:
  // Keys by lower-case name: "w", "a", "s", "d", "up", "down", "left", "right", "space",
  // "escape", "return", "tab", "f1".
  static bool KeyHeld(const std::string& key);
  static bool KeyPressed(const std::string& key);  // went down this frame
  static Vector2 PointerPosition();
  static bool PointerHeld();
  static bool PointerPressed();   // went down this frame
  static bool PointerReleased();  // went up this frame
  static const std::vector<Touch>& Touches();

  // Written by the window's event pump or a test harness.
  static void BeginFrame();  // clears the per-frame edges
  static void SetKey(const std::string& key, bool down);
  static void SetPointer(Vector2 position, bool held);
  static void SetTouches(std::vector<Touch> touches);
  static void Reset();
};

// The drawable size in pixels (window, or a fixed 1280x720 headless).
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace platform
