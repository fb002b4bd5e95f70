#pragma once
// A text label. On screen it sits in its rectangle (see Rect), `fontSize` UI units high.
// In the world (`world` on) it is drawn at its object's position, facing the camera,
// `worldHeight` world units high times the object's scale (floating prices over the
// vehicle); it then needs no canvas and is hidden while behind the main camera.
#include <string>

#include "platform/core/Color.h"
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
  bool raycastTarget = false;
  bool world = false;
  float worldHeight = 0.5f;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }

  void Describe(Fields& f) override;

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
  bool BlocksPointer() const override { return raycastTarget && color.a > 0; }
  bool InWorld() const override { return world; }
};

}  // namespace platform::ui
