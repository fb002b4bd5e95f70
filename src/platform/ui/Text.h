#pragma once
// A text label. On screen it sits in its rectangle (see Rect), `fontSize` UI units high.
// In the world (`world` on) it is drawn at its object's position, facing the camera,
// `worldHeight` world units high times the object's scale (floating prices over the
// vehicle); it then needs no canvas and is hidden while behind the main camera.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Text : public Widget {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = false;
  bool shadow = true;
  // A rim round every letter, this share of the letter height thick (0: none), in
  // `outlineColor`: a label over the grass reads on every grass colour.
  float outline = 0;
  Color outlineColor{0, 0, 0, 0.9f};
  // The rim takes black behind light letters and white behind dark ones (outlineColor's
  // alpha stays): for a label coloured by what lies under it, such as a price in the
  // colour of the grass it was cut from.
  bool outlineContrast = false;
  bool raycastTarget = false;
  bool world = false;
  float worldHeight = 0.5f;
  // In the world: seen through this camera instead of the main one (labels in a room that
  // a camera of its own films).
  Ref<Camera> camera;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }

  void Describe(Fields& f) override;

  // The rim outlineContrast picks for letters of `letters`.
  static Color ContrastRim(Color letters, float alpha);

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
  bool BlocksPointer() const override { return raycastTarget && color.a > 0; }
  bool InWorld() const override { return world; }
  const Camera* WorldCamera() const override;
};

}  // namespace platform::ui
