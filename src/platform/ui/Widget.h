#pragma once
// The base of every UI part that draws or takes the pointer (images, texts, buttons,
// sliders, the joystick). The UI system draws widgets in the overlay, in canvas and
// sibling order, and hit-tests them in the reverse order.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/ScreenBox.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class Camera;
}

namespace platform::ui {

class UiPainter;

class Widget : public Component {
 public:
  using KindClass = Widget;
  static constexpr uint32_t kKind = kWidgetKind;
  Widget() { MarkKind(kKind); }

  // Where the widget is now (see UiLayout).
  Placement Layout() const { return UiLayout::Of(Owner()); }
  ScreenBox Box() const { return Layout().box; }

 protected:
  friend class UiSystem;
  // `tint` multiplies every colour drawn (a pressed or disabled button above).
  virtual void Draw(UiPainter& /*painter*/, const Placement& /*at*/, Color /*tint*/) const {}
  // Whether a press inside the box stops here instead of reaching what lies below.
  virtual bool BlocksPointer() const { return false; }
  // World-space widgets are drawn over the scene, not in a canvas.
  virtual bool InWorld() const { return false; }
  // The camera a world-space widget is seen through; null: the main camera.
  virtual const Camera* WorldCamera() const { return nullptr; }

  void OnEnable() override;
  void OnDisable() override;
};

inline Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace platform::ui
