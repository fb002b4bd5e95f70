/*
 * Turns the anchors, offsets, pivots and scales of UI objects into pixel boxes. Of climbs the
 * parents until it meets a canvas or the top, and Inside then places each object in its parent's
 * result as the calls return. Rects count y upwards from the parent's bottom edge while boxes
 * count it downwards, so Inside flips it at the end.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Rect.h"

namespace platform::ui {

Placement UiLayout::Screen(float scale) {
  Placement p;
  p.box = {0, 0, static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())};
  p.pivot = p.box.Center();
  p.unitScale = {scale, scale};
  p.size = {p.box.width / scale, p.box.height / scale};
  return p;
}

Placement UiLayout::Of(const SceneObject& o) {
  // A canvas ignores the placement it is given, so the climb can stop here.
  if (o.Get<Canvas>()) return Inside(Screen(1.0f), o);
  return Inside(o.Parent() ? Of(*o.Parent()) : Screen(1.0f), o);
}

Placement UiLayout::Inside(const Placement& parent, const SceneObject& o) {
  Canvas* canvas = o.Get<Canvas>();
  return Inside(parent, o, canvas, canvas ? nullptr : o.Get<Rect>());
}

Placement UiLayout::Inside(const Placement& parent, const SceneObject& o, Canvas* canvas, const Rect* r) {
  // A canvas covers the screen whatever lies above it.
  if (canvas) {
    Placement p = Screen(canvas->ScaleFactor());
    p.canvas = canvas;
    return p;
  }
  if (!r) return parent;

  const Vector2 k = parent.unitScale;
  const float w = parent.box.width, h = parent.box.height;
  // Anchors take a share of the parent, sizeDelta adds UI units: anchors 0 to 1 in 800 pixels,
  // with sizeDelta -20 at 2 pixels per unit, give 800 - 40 = 760.
  Vector2 sizePx{(r->anchorMax.x - r->anchorMin.x) * w + r->sizeDelta.x * k.x,
                 (r->anchorMax.y - r->anchorMin.y) * h + r->sizeDelta.y * k.y};
  sizePx = {std::max(0.0f, sizePx.x), std::max(0.0f, sizePx.y)};
  // Pivot from the parent's bottom left, y up.
  Vector2 anchorAt{r->anchorMin.x + (r->anchorMax.x - r->anchorMin.x) * r->pivot.x,
                   r->anchorMin.y + (r->anchorMax.y - r->anchorMin.y) * r->pivot.y};
  Vector2 pivotUp{anchorAt.x * w + r->anchoredPosition.x * k.x, anchorAt.y * h + r->anchoredPosition.y * k.y};
  Vector3 s = o.LocalScale();
  Vector2 scaled{sizePx.x * s.x, sizePx.y * s.y};
  Vector2 minUp{pivotUp.x - r->pivot.x * scaled.x, pivotUp.y - r->pivot.y * scaled.y};

  Placement p;
  p.canvas = parent.canvas;
  p.box = {parent.box.x + minUp.x, parent.box.y + h - (minUp.y + scaled.y), std::abs(scaled.x), std::abs(scaled.y)};
  // A negative scale mirrors the box about its pivot: 100 pixels wide, pivot 0.5, scale -1 put x
  // at +50 from the pivot, and this moves it to the true left edge, -50.
  if (scaled.x < 0) p.box.x -= p.box.width;
  if (scaled.y < 0) p.box.y -= p.box.height;
  p.pivot = {parent.box.x + pivotUp.x, parent.box.y + h - pivotUp.y};
  p.unitScale = {k.x * std::abs(s.x), k.y * std::abs(s.y)};
  p.size = {k.x > 0 ? sizePx.x / k.x : 0, k.y > 0 ? sizePx.y / k.y : 0};
  return p;
}

}  // namespace platform::ui
