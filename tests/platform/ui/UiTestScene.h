#pragma once
// Builds small UI trees for the ui tests: a canvas at the harness's 1280x720 screen with
// a 1280x720 reference (one UI unit per pixel), and objects with a Rect placed by pixel
// boxes from the canvas's bottom left.
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Rect.h"
#include "support/SceneHarness.h"

namespace platform::testing {

inline ui::Canvas& MakeCanvas(SceneHarness& h, const char* name = "Canvas") {
  Screen::SetSize(1280, 720);
  auto& c = h.MakeWith<ui::Canvas>(name);
  c.referenceResolution = {1280, 720};
  return c;
}

// A child of `parent` whose Rect is anchored at the parent's bottom left: (x, y) is its
// bottom-left corner in UI units, y up.
template <class W = ui::Rect>
W& MakeAt(SceneHarness& h, SceneObject& parent, const char* name, float x, float y, float w, float hgt) {
  auto& o = h.Make(name, &parent);
  auto& r = o.Add<ui::Rect>();
  r.anchorMin = r.anchorMax = {0, 0};
  r.pivot = {0, 0};
  r.anchoredPosition = {x, y};
  r.sizeDelta = {w, hgt};
  if constexpr (std::is_same_v<W, ui::Rect>)
    return r;
  else
    return o.Add<W>();
}

// An on-screen stick over the lower half of the canvas, as a level lays it out.
inline ui::Joystick& MakeLowerHalfStick(SceneHarness& h, ui::Canvas& canvas) {
  auto& o = h.Make("Joystick", &canvas.Owner());
  auto& r = o.Add<ui::Rect>();
  r.Stretch();
  r.anchorMax = {1, 0.5f};
  return o.Add<ui::Joystick>();
}

// Screen pixels (top left origin) of a point given in canvas units from the bottom left.
inline Vector2 ScreenAt(float x, float y) { return {x, 720.0f - y}; }

}  // namespace platform::testing
