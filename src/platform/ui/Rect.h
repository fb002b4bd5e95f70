#pragma once
// The rectangle of a UI object inside its parent's (the parent's Rect, or the whole
// canvas). Anchors and pivot are fractions of the parent from its BOTTOM left (y up);
// anchoredPosition and sizeDelta are UI units: the pivot sits at the anchors' point
// (interpolated by the pivot) plus anchoredPosition, and the size is the anchors' span
// plus sizeDelta (with both anchors equal, sizeDelta is the size). The object's local
// scale scales the rectangle about its pivot, and its children with it; its position
// and rotation play no part. Objects without a Rect pass their parent's rectangle on.
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/ui/ScreenBox.h"

namespace platform::ui {

class Rect : public Component {
 public:
  using KindClass = Rect;
  static constexpr uint32_t kKind = kRectKind;
  Rect() { MarkKind(kKind); }

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Where the rectangle is on the screen now, in pixels (origin top left, y down).
  ScreenBox Box() const;
  // Width and height in UI units (before the object's own scale).
  Vector2 Size() const;
  float Width() const { return Size().x; }
  float Height() const { return Size().y; }
  // The pivot on the screen: (x, y) in pixels from the top left, z = 0.
  Vector3 ScreenPosition() const;

  // Stretches to fill the parent (anchors 0..1, no size delta, no offset).
  void Stretch();

  void Describe(Fields& f) override;
};

}  // namespace platform::ui
