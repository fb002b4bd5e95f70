#pragma once
// The on-screen stick: a 2D direction, x to the right and y up, of length at most 1.
// A press anywhere in its rectangle (lay it over the lower screen) puts the stick's base
// there and dragging moves the knob; without a drag, a direction held by code (Hold) or
// the WASD and arrow keys give it. Zero once released. The base and knob are drawn while
// dragging (and, faintly, at rest when asked).
#include "platform/core/Vector2.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Joystick : public Widget {
 public:
  float radius = 90;      // UI units the knob travels for a full deflection
  float deadZone = 0.08f;  // drags shorter than this share of the radius read as zero
  bool keyboard = true;
  Color baseColor{1, 1, 1, 0.22f};
  Color knobColor{1, 1, 1, 0.75f};
  // A faint stick at rest where a thumb would go (a hint for new players); the point is
  // a fraction of the joystick's box from its bottom left.
  bool showWhenIdle = false;
  Vector2 restPosition{0.5f, 0.4f};

  Vector2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  bool IsDragging() const { return dragging_; }

  // Holds a direction (clamped to length 1) until Release(): the autopilot and tests
  // drive the stick this way. A drag in progress wins over it.
  void Hold(Vector2 direction);
  void Release() { holding_ = false; }

  void Describe(Fields& f) override;

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
  bool BlocksPointer() const override { return true; }
  void OnDisable() override;

 private:
  friend class UiSystem;
  void BeginDrag(int pointer, Vector2 at, float pixelsPerUnit);
  void DragTo(Vector2 at);
  void EndDrag();

  bool dragging_ = false;
  int pointer_ = 0;
  Vector2 base_, knob_;
  float radiusPx_ = 1;
  Vector2 dragDirection_;
  bool holding_ = false;
  Vector2 held_;
};

}  // namespace platform::ui
