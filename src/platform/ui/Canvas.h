#pragma once
// The root of a screen overlay: its widgets are laid out in UI units of a reference
// resolution and scaled to the screen, matching its width, its height or a blend
// (`matchWidthOrHeight` 0 = width, 1 = height). Canvases draw in `sortOrder`, then in
// scene order; within one, sibling order is drawing order (later siblings on top).
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace platform::ui {

class Canvas : public Component {
 public:
  using KindClass = Canvas;
  static constexpr uint32_t kKind = kCanvasKind;
  Canvas() { MarkKind(kKind); }

  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Screen pixels per UI unit at the current screen size.
  float ScaleFactor() const;
  // The canvas in UI units (the screen divided by the scale factor).
  Vector2 Size() const;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform::ui
