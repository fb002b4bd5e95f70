/*
 * Draws a label in one of two ways: inside its laid-out box on the canvas or, with `world` set, at
 * its object's position projected through the camera. Draw works out the letter height in pixels
 * for either case and leaves the drawing to the painter.
 */
#include "platform/ui/Text.h"

#include <array>

#include "platform/core/SceneObject.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiProjection.h"

namespace platform::ui {

namespace {
// Numbered row by row, three to a row: MiddleRight is 1 * 3 + 2 = 5.
constexpr std::array<EnumName, 9> kAnchors{{{"UpperLeft", 0},
                                            {"UpperCenter", 1},
                                            {"UpperRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"LowerLeft", 6},
                                            {"LowerCenter", 7},
                                            {"LowerRight", 8}}};
}  // namespace

Color Text::ContrastRim(Color letters, float alpha) {
  // Relative luminance of the letters as they are written (gamma values).
  const float y = 0.2126f * letters.r + 0.7152f * letters.g + 0.0722f * letters.b;
  // Yellow (1, 1, 0) gives about 0.93 and a black rim; pure red gives 0.21 and a white one.
  return y > 0.45f ? Color{0, 0, 0, alpha} : Color{1, 1, 1, alpha};
}

const Camera* Text::WorldCamera() const { return camera.Get(); }

void Text::Describe(Fields& f) {
  f.Field("text", text);
  f.Field("color", color);
  f.Field("fontSize", fontSize);
  f.Field("alignment", alignment, kAnchors);
  f.Field("wrap", wrap);
  f.Field("shadow", shadow);
  f.Field("raycastTarget", raycastTarget);
  f.Field("world", world);
  f.Field("worldHeight", worldHeight);
  f.Field("camera", camera);
  f.Field("outline", outline);
  f.Field("outlineColor", outlineColor);
  f.Field("outlineContrast", outlineContrast);
}

void Text::Draw(UiPainter& painter, const Placement& at, Color tint) const {
  Color c = Tinted(color, tint);
  // The contrast is judged on the untinted colour, so a tint does not flip the rim; only the alpha
  // of outlineColor is used then.
  const TextLook look{shadow, outline, outlineContrast ? ContrastRim(color, outlineColor.a) : outlineColor};
  if (!world) {
    painter.DrawText(text, at.box, fontSize * at.unitScale.y, c, alignment, wrap, look);
    return;
  }
  auto p = UiProjection::WorldToScreen(Owner().Position(), camera.Get());
  // Without a projected point nothing is drawn.
  if (!p) return;
  // A worldHeight of 0.5 at scale 2 and 40 pixels per unit gives 40 pixels.
  float px = worldHeight * Owner().LossyScale().y * p->pixelsPerUnit;
  // Centred on the object's position whatever the alignment (no box in the world).
  painter.DrawText(text, {p->position.x, p->position.y, 0, 0}, px, c, TextAnchor::MiddleCenter, false, look);
}

}  // namespace platform::ui
