#pragma once
// Platform-neutral input state for the current frame, filled by the window (or by a test).
// Pointer positions are in window pixels, origin at the top left.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Vector2.h"

namespace platform {

struct Touch {
  int id;
  Vector2 position;
  bool began;
  bool ended;
  // Where a finger that began this frame went down, when it has moved since: a quick
  // swipe from one button to another presses the first, not the second.
  std::optional<Vector2> downAt = std::nullopt;
};

// One change of the pointer's button, where it happened. A tap shorter than a frame is a
// press and a release in the same frame: the held state alone would never show it.
struct PointerEvent {
  uint64_t sequence;  // grows by one with every event and never starts again in a Runtime, not even at Reset
  Vector2 position;
  bool down;
};

class Input {
 public:
  // Keys by lower-case name: "w", "a", "s", "d", "up", "down", "left", "right", "space",
  // "escape", "return", "tab", "f1".
  static bool KeyHeld(const std::string& key);
  static bool KeyPressed(const std::string& key);  // went down this frame
  // How often the key has gone down since the Runtime started (Reset keeps the count): a
  // reader that compares it frame to frame sees a press even when the key went up again
  // within the same frame.
  static uint64_t KeyPresses(const std::string& key);
  static Vector2 PointerPosition();
  static bool PointerHeld();
  static bool PointerPressed();   // went down this frame
  static bool PointerReleased();  // went up this frame
  // This frame's button changes, oldest first (cleared by BeginFrame). A reader that may
  // see one frame's list twice skips the sequence numbers it has already taken.
  static const std::vector<PointerEvent>& PointerEvents();
  static const std::vector<Touch>& Touches();

  // Written by the window's event pump or a test harness.
  static void BeginFrame();  // clears the per-frame edges
  static void SetKey(const std::string& key, bool down);
  // A change of `held` is queued as a PointerEvent at `position`.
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
