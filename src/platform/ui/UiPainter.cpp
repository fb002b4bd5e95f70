/*
 * Translates boxes, colours and anchors into ImGui draw calls on the list given to the
 * constructor. Later calls cover earlier ones, so the caller's order decides what lies on top.
 * Fully transparent shapes are dropped before they reach the list. Measuring and drawing text both
 * take their font from UiFonts::Pick, so they agree on size when given the same height and wrap
 * width.
 */
#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "platform/ui/Sprite.h"
#include "platform/ui/SpritePainter.h"
#include "platform/ui/UiFonts.h"

namespace platform::ui {

namespace {
ImU32 Col(Color c) {
  auto b = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
ImVec2 V(Vector2 v) { return {v.x, v.y}; }
}  // namespace

void UiPainter::FillRect(ScreenBox b, Color c, float rounding) {
  if (c.a <= 0) return;
  list_->AddRectFilled(V(b.Min()), V(b.Max()), Col(c), rounding);
}

void UiPainter::StrokeRect(ScreenBox b, Color c, float rounding, float thickness) {
  if (c.a <= 0) return;
  list_->AddRect(V(b.Min()), V(b.Max()), Col(c), rounding, 0, thickness);
}

void UiPainter::FillCircle(Vector2 centre, float radius, Color c) {
  if (c.a <= 0 || radius <= 0) return;
  // Zero segments lets ImGui choose the count from the radius.
  list_->AddCircleFilled(V(centre), radius, Col(c), 0);
}

void UiPainter::StrokeCircle(Vector2 centre, float radius, Color c, float thickness) {
  if (c.a <= 0 || radius <= 0) return;
  list_->AddCircle(V(centre), radius, Col(c), 0, thickness);
}

void UiPainter::FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color colour) {
  if (colour.a <= 0) return;
  // Anti-aliased filling wants the points clockwise on the screen (y down).
  const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  // For a (0,0), b (0,10), c (10,0) the cross product is -100, so b and c change places; the
  // filled area stays the same.
  if (turn < 0) std::swap(b, c);
  list_->AddTriangleFilled(V(a), V(b), V(c), Col(colour));
}

void UiPainter::DrawSprite(const Sprite& sprite, ScreenBox b, Color tint) {
  if (tint.a <= 0 || b.width <= 0 || b.height <= 0) return;
  if (sprite.KeepsAspect()) {
    // A 100 by 40 box gives a side of 40, moved 30 pixels right to stay centred.
    float side = std::min(b.width, b.height);
    b = {b.x + (b.width - side) * 0.5f, b.y + (b.height - side) * 0.5f, side, side};
  }
  SpritePainter::Paint(list_, sprite.Shape(), b.x, b.y, b.width, b.height, tint);
}

Vector2 UiPainter::MeasureText(std::string_view text, float pixelSize, float wrapWidth) {
  ImFont* font = UiFonts::Pick(pixelSize);
  if (!font || text.empty()) return {};
  ImVec2 s = font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
  return {s.x, s.y};
}

void UiPainter::DrawText(std::string_view text, ScreenBox b, float pixelSize, Color c, TextAnchor anchor, bool wrap,
                         const TextLook& look) {
  if (text.empty() || c.a <= 0 || pixelSize < 1) return;
  ImFont* font = UiFonts::Pick(pixelSize);
  if (!font) return;
  // ImGui takes 0 as no wrapping, so a box without width still asks for at least 1.
  float wrapWidth = wrap ? std::max(1.0f, b.width) : 0.0f;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  ImVec2 size = font->CalcTextSizeA(pixelSize, FLT_MAX, wrapWidth, begin, end);
  int a = static_cast<int>(anchor);
  // Relies on the order of TextAnchor, three per row from the top: MiddleRight is 5, so fx = 2 *
  // 0.5 = 1 and fy = 1 * 0.5 = 0.5. Adding or reordering values there breaks this.
  float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
  ImVec2 pos{b.x + (b.width - size.x) * fx, b.y + (b.height - size.y) * fy};
  // Whole pixels keep the glyph edges sharp.
  pos = {std::floor(pos.x + 0.5f), std::floor(pos.y + 0.5f)};
  if (look.shadow) {
    float d = std::max(1.0f, pixelSize * 0.06f);
    list_->AddText(font, pixelSize, {pos.x + d, pos.y + d}, Col({0, 0, 0, c.a * 0.45f}), begin, end, wrapWidth);
  }
  if (look.outline > 0 && look.outlineColor.a > 0) {
    // The letters drawn again round a circle in the rim's colour: eight copies give a
    // closed rim up to about three pixels, twelve beyond.
    const float d = std::max(1.0f, pixelSize * look.outline);
    // At 64 pixels an outline of 0.05 is 3.2 pixels thick and takes twelve copies; at 40 it is 2
    // and takes eight.
    const int steps = d > 3 ? 12 : 8;
    Color rim = look.outlineColor;
    rim.a *= c.a;
    const ImU32 col = Col(rim);
    for (int i = 0; i < steps; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
      list_->AddText(font, pixelSize, {pos.x + d * std::cos(a), pos.y + d * std::sin(a)}, col, begin, end, wrapWidth);
    }
  }
  // The letters come last, over their own shadow and rim.
  list_->AddText(font, pixelSize, pos, Col(c), begin, end, wrapWidth);
}

// The true intersects the box with the clip already in force, so a nested clip can't draw outside
// its outer one. Each push needs its PopClip.
void UiPainter::PushClip(ScreenBox b) { list_->PushClipRect(V(b.Min()), V(b.Max()), true); }

void UiPainter::PopClip() { list_->PopClipRect(); }

}  // namespace platform::ui
