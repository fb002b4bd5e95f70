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
class Rect;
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

  // Lays out the widgets along the walk of the tree, walking it again first only when the
  // hierarchy or the canvases changed since the last walk (sort orders included).
  void Collect();
  void Walk();
  void WalkFrom(const SceneObject& o, int parent);
  // HitTest over the widgets as last collected (valid inside this system's own slots).
  Widget* Topmost(Vector2 screen) const;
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
  // The last walk: every active object under the sorted canvases, depth first, each with
  // what its layout and tint need, and the widgets outside any canvas. Layout runs over it
  // every time (rects, scales, tints and enabled flags change without a new walk).
  struct Node {
    const SceneObject* object;
    Canvas* canvas;      // its first canvas: set on the roots only
    const Rect* rect;    // its first rect
    const Button* button;  // its first button, tinting what lies below
    int parent;          // index in walked_, -1 for a root
    uint32_t firstWidget, endWidget;  // in walkedWidgets_
  };
  std::vector<Node> walked_;
  std::vector<Widget*> walkedWidgets_;
  std::vector<Widget*> walkedFree_;
  std::vector<Canvas*> walkedCanvases_;  // sorted_ at the walk
  std::vector<Placement> nodeAt_;
  std::vector<Color> nodeTint_;
  World* joinedWorld_ = nullptr;  // of the canvases and widgets that joined
  uint64_t walkedVersion_ = 0;
  bool walkStale_ = true;  // a canvas or widget joined or left since the walk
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
