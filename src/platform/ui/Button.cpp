#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/ClickActions.h"

namespace platform::ui {

void Button::Describe(Fields& f) {
  f.Field("interactable", interactable);
  f.Field("normalColor", normalColor);
  f.Field("highlightedColor", highlightedColor);
  f.Field("pressedColor", pressedColor);
  f.Field("disabledColor", disabledColor);
  f.Field("onClick", onClick);
}

void Button::OnEnable() {
  Widget::OnEnable();
  // A binding that cannot work is a fault of the scene: say so when it shows, not only
  // when someone presses the button.
  if (checked_) return;
  checked_ = true;
  for (const ClickBinding& b : onClick) {
    std::string error;
    if (!ClickActions::Check(b, &error)) Log::Error("button " + Owner().Path() + ": " + error);
  }
}

void Button::OnDisable() {
  pressed_ = hovered_ = focused_ = false;
  Widget::OnDisable();
}

bool Button::Click() {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Copies: a click may add listeners, or destroy this button (deferred, so the copies
  // stay valid to the end of the click).
  auto bindings = onClick;
  auto listeners = listeners_;
  for (const ClickBinding& b : bindings) {
    std::string error;
    if (!ClickActions::Run(b, &error)) Log::Error("button " + Owner().Path() + ": " + error);
  }
  for (auto& l : listeners) l();
  return true;
}

Color Button::CurrentTint() const {
  if (!interactable) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_ || focused_) return highlightedColor;
  return normalColor;
}

}  // namespace platform::ui
