/*
 * Turns a drag, a direction held by code or the keyboard into one stick direction, in that order
 * of priority. Pointer positions, base_, knob_ and radiusPx_ are in screen pixels, and BeginDrag
 * must set them before DragTo measures from them. Direction() and Draw() read that state without
 * changing it.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/ui/UiPainter.h"

namespace platform::ui {

namespace {
Vector2 ClampLength(Vector2 v) {
  float m = v.Magnitude();
  return m > 1 ? v / m : v;
}
}  // namespace

void Joystick::Describe(Fields& f) {
  f.Field("radius", radius);
  f.Field("deadZone", deadZone);
  f.Field("keyboard", keyboard);
  f.Field("baseColor", baseColor);
  f.Field("knobColor", knobColor);
  f.Field("showWhenIdle", showWhenIdle);
  f.Field("restPosition", restPosition);
}

Vector2 Joystick::Direction() const {
  if (!IsActiveAndEnabled()) return {};
  if (dragging_) return dragDirection_;
  if (holding_) return held_;
  if (!keyboard) return {};
  auto held = [](const char* a, const char* b) { return Input::KeyHeld(a) || Input::KeyHeld(b); };
  Vector2 k{(held("d", "right") ? 1.0f : 0.0f) - (held("a", "left") ? 1.0f : 0.0f),
            (held("w", "up") ? 1.0f : 0.0f) - (held("s", "down") ? 1.0f : 0.0f)};
  // Diagonals are cut back to length 1: d with w gives (1, 1), which becomes about (0.71, 0.71).
  // Opposite keys cancel out.
  return k.Normalized();
}

void Joystick::Hold(Vector2 direction) {
  holding_ = true;
  held_ = ClampLength(direction);
}

void Joystick::BeginDrag(int pointer, Vector2 at, float pixelsPerUnit) {
  dragging_ = true;
  pointer_ = pointer;
  base_ = knob_ = at;
  // At least one pixel, since DragTo divides by it.
  radiusPx_ = std::max(1.0f, radius * pixelsPerUnit);
  dragDirection_ = {};
}

void Joystick::DragTo(Vector2 at) {
  Vector2 d = at - base_;
  float m = d.Magnitude();
  // Past the rim the knob stays on it, in the drag's direction: with a radius of 90, a drag of
  // (180, 0) becomes (90, 0).
  if (m > radiusPx_) d = d * (radiusPx_ / m);
  knob_ = base_ + d;
  // Screen y grows downwards; the stick's y grows upwards.
  Vector2 dir{d.x / radiusPx_, -d.y / radiusPx_};
  dragDirection_ = dir.Magnitude() < deadZone ? Vector2{} : ClampLength(dir);
}

void Joystick::EndDrag() {
  dragging_ = false;
  dragDirection_ = {};
}

void Joystick::OnDisable() {
  // A drag cut short by disabling must not still count once the widget is enabled again.
  EndDrag();
  Widget::OnDisable();
}

void Joystick::Draw(UiPainter& painter, const Placement& at, Color tint) const {
  Vector2 base = base_, knob = knob_;
  float r = radiusPx_;
  if (!dragging_) {
    if (!showWhenIdle) return;
    r = std::max(1.0f, radius * at.unitScale.y);
    base = knob = {at.box.x + at.box.width * restPosition.x, at.box.y + at.box.height * (1 - restPosition.y)};
    tint.a *= 0.5f;
  }
  painter.FillCircle(base, r, Tinted(baseColor, tint));
  painter.StrokeCircle(base, r, Tinted({1, 1, 1, baseColor.a * 1.8f}, tint), std::max(2.0f, r * 0.04f));
  painter.FillCircle(knob, r * 0.45f, Tinted({0, 0, 0, 0.2f}, tint));
  painter.FillCircle(knob, r * 0.4f, Tinted(knobColor, tint));
}

}  // namespace platform::ui
