#pragma once
// A picture in its rectangle: a sprite (see Sprite) or, without one, a flat colour.
// `color` tints it (its alpha fades it: faders); `fillAmount` below 1 shows only that
// share of it, from the left (Horizontal) or the bottom (Vertical), for bars.
#include <memory>

#include "platform/core/AssetRef.h"
#include "platform/core/Color.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

enum class FillMethod { Horizontal, Vertical };

class Image : public Widget {
 public:
  AssetRef<Sprite> sprite;
  Color color = Color::White();
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Presses stop here while the image is visible at all (a transparent fader lets them
  // through).
  bool raycastTarget = true;

  std::shared_ptr<Sprite> GetSprite() const { return sprite.value; }
  void SetSprite(std::shared_ptr<Sprite> s) {
    sprite.name = s ? s->Name() : std::string();
    sprite.value = std::move(s);
  }
  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  void Describe(Fields& f) override;

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
  bool BlocksPointer() const override { return raycastTarget && color.a > 0.001f; }
};

}  // namespace platform::ui
