/*
 * Draws a sprite, or a plain rectangle without one, clipped to its filled part.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>

#include "platform/ui/UiPainter.h"

namespace platform::ui {

namespace {
constexpr std::array<EnumName, 2> kFills{{{"Horizontal", 0}, {"Vertical", 1}}};
}

void Image::Describe(Fields& f) {
  f.Field("sprite", sprite);
  f.Field("color", color);
  f.Field("fillAmount", fillAmount);
  f.Field("fillMethod", fillMethod, kFills);
  f.Field("raycastTarget", raycastTarget);
}

void Image::Draw(UiPainter& painter, const Placement& at, Color tint) const {
  Color c = Tinted(color, tint);
  float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (c.a <= 0 || fill <= 0) return;
  ScreenBox box = at.box;
  bool clip = fill < 1;
  // Clipping, unlike shrinking the box, cuts the sprite without squashing it.
  if (clip) {
    ScreenBox shown = box;
    if (fillMethod == FillMethod::Horizontal) {
      shown.width *= fill;
    } else {
      // Keeps the y + height edge fixed: y 100, height 200 and fill 0.25 give y 250, height 50.
      shown.y += shown.height * (1 - fill);
      shown.height *= fill;
    }
    painter.PushClip(shown);
  }
  if (sprite)
    painter.DrawSprite(*sprite, box, c);
  else
    painter.FillRect(box, c);
  if (clip) painter.PopClip();
}

}  // namespace platform::ui
