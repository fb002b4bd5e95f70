/*
 * Lists the rectangle's fields for Describe and answers where it is on screen by asking UiLayout
 * for the owner's layout on each call, so no computed result is stored here.
 */
#include "platform/ui/Rect.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiLayout.h"

namespace platform::ui {

void Rect::Describe(Fields& f) {
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  f.Field("anchoredPosition", anchoredPosition);
  f.Field("sizeDelta", sizeDelta);
}

ScreenBox Rect::Box() const { return UiLayout::Of(Owner()).box; }

Vector2 Rect::Size() const { return UiLayout::Of(Owner()).size; }

Vector3 Rect::ScreenPosition() const {
  Vector2 p = UiLayout::Of(Owner()).pivot;
  return {p.x, p.y, 0};
}

void Rect::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

}  // namespace platform::ui
