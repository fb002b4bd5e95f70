#pragma once
// Draws UI shapes, sprites and text into one ImGui draw list (the overlay of the frame).
// The only way widgets reach ImGui, so their headers stay free of it.
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/ScreenBox.h"
#include "platform/ui/TextAnchor.h"

struct ImDrawList;

namespace platform::ui {

class Sprite;

// What lifts a text off the picture behind it. The shadow is a soft drop below right; the
// outline a rim round every letter, `outline` of the letter height thick (0: none), which
// reads on light and dark grounds alike.
struct TextLook {
  bool shadow = true;
  float outline = 0;
  Color outlineColor{0, 0, 0, 0.9f};
};

class UiPainter {
 public:
  explicit UiPainter(ImDrawList* list) : list_(list) {}

  void FillRect(ScreenBox b, Color c, float rounding = 0);
  void StrokeRect(ScreenBox b, Color c, float rounding, float thickness);
  void FillCircle(Vector2 centre, float radius, Color c);
  void StrokeCircle(Vector2 centre, float radius, Color c, float thickness);
  void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color colour);
  // The sprite in `b` (icons fitted into its centred square), colours times `tint`.
  void DrawSprite(const Sprite& sprite, ScreenBox b, Color tint);
  // `pixelSize` is the letter height; `wrap` breaks lines at the box's width. The outline
  // and the shadow fade with the text's own alpha.
  void DrawText(std::string_view text, ScreenBox b, float pixelSize, Color c, TextAnchor anchor, bool wrap,
                const TextLook& look);
  // The width and height `text` takes at `pixelSize` (0 width: no wrapping).
  static Vector2 MeasureText(std::string_view text, float pixelSize, float wrapWidth = 0);
  void PushClip(ScreenBox b);
  void PopClip();

 private:
  ImDrawList* list_;
};

}  // namespace platform::ui
