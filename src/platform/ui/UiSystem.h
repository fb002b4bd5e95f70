#pragma once
// The UI frame system. In the OnInput slot (after the window has filled Input, before
// any behaviour runs) it lays out the widgets and turns the pointer, touches and keys
// into button clicks, slider drags and the joystick's direction, so that behaviours read
// this frame's input. In the OnOverlay slot it draws world labels, then every canvas,
// into the ImGui background draw list (when an ImGui frame is open).
//
// Drawing order: world labels (far ones first), then canvases by sortOrder and the order
// they were enabled, each depth first in sibling order (later siblings on top), then
// widgets outside any canvas. Hit tests run the same list backwards.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class SceneObject;
class World;
}  // namespace platform

namespace platform::ui {

class Button;
class Canvas;
class Widget;

class UiSystem : public FrameSystem {
 public:
  static UiSystem* Of(World& world);

  void OnInput() override;
  void OnOverlay() override;

  // The screen widgets in drawing order, laid out now.
  struct Item {
    Widget* widget;
    Placement at;
    Color tint;  // of the buttons above it
  };
  const std::vector<Item>& Layout();
  // The topmost widget that stops a press at `screen` (pixels, top left), or null; laid
  // out now, so it may be called between frames.
  Widget* HitTest(Vector2 screen);
  Button* FocusedButton() const;
  // Widgets drawn by the last overlay (0 when no ImGui frame was open).
  int LastDrawnCount() const { return lastDrawn_; }

 private:
  friend class Canvas;
  friend class Widget;
  void Join(Canvas& c);
  void Leave(Canvas& c);
  void Join(Widget& w);
  void Leave(Widget& w);

  void Collect();
  // HitTest over the widgets as last collected (valid inside this system's own slots).
  Widget* Topmost(Vector2 screen) const;
  void Visit(const SceneObject& o, const Placement& parent, Color tint);
  void Pointer(int id, Vector2 at, bool pressed, bool held, bool released);
  void Press(int id, Vector2 at);
  void Hover(Vector2 at, bool mouseHeld);
  void Touches();
  void Keys();

  enum class Grab { Button, Slider, Joystick };
  struct Capture {
    int pointer;
    Grab kind;
    Ref<Widget> target;
  };

  std::vector<Canvas*> canvases_;
  std::vector<Widget*> widgets_;
  std::vector<Canvas*> sorted_;
  std::vector<Item> items_;
  struct DepthWidget {
    float depth;  // from the main camera; -1 behind it
    Widget* widget;
  };
  std::vector<DepthWidget> world_;  // world labels of this frame, far ones first
  std::vector<Capture> captures_;
  std::vector<int> touchesHeld_;
  std::vector<int> touchesNow_;
  std::vector<int> touchesEnded_;
  bool mouseHeld_ = false;
  uint64_t pointerEventsSeen_ = 0;  // Input::PointerEvents() sequence last taken
  // Input::KeyPresses as last seen; from the presses made before this system existed on.
  uint64_t tabPresses_ = Input::KeyPresses("tab"), returnPresses_ = Input::KeyPresses("return");
  uint64_t spacePresses_ = Input::KeyPresses("space"), escapePresses_ = Input::KeyPresses("escape");
  Ref<Button> focused_;
  Ref<Button> hovered_;
  int lastDrawn_ = 0;
};

}  // namespace platform::ui
