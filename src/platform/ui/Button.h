#pragma once
// A clickable area (its rectangle; an image on the same object usually shows it). A press
// and release over it, Return or Space while it has keyboard focus (Tab moves focus), or
// Click() run its scene bindings and then its listeners, in the order they were added.
// While not interactable it greys out, with everything below it, and clicks do nothing.
#include <functional>
#include <vector>

#include "platform/ui/ClickBinding.h"
#include "platform/ui/Widget.h"

namespace platform::ui {

class Button : public Widget {
 public:
  using KindClass = Button;
  static constexpr uint32_t kKind = kButtonKind;
  Button() { MarkKind(kKind); }

  using Listener = std::function<void()>;

  bool interactable = true;
  // Tints of the button and its children in each state.
  Color normalColor = Color::White();
  Color highlightedColor{0.93f, 0.93f, 0.93f, 1};
  Color pressedColor{0.75f, 0.75f, 0.75f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
  std::vector<ClickBinding> onClick;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool on) { interactable = on; }
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  // Returns false, running nothing, when not interactable or not active and enabled.
  // A listener may add listeners (they run from the next click) or destroy the button.
  bool Click();

  bool IsPressed() const { return pressed_; }
  bool IsHighlighted() const { return hovered_; }
  bool HasFocus() const { return focused_; }
  Color CurrentTint() const;

  void Describe(Fields& f) override;

 protected:
  bool BlocksPointer() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiSystem;
  std::vector<Listener> listeners_;
  bool pressed_ = false, hovered_ = false, focused_ = false;
  bool checked_ = false;
};

}  // namespace platform::ui
