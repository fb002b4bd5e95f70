#pragma once
// A bar showing a value between a minimum and a maximum; the value is always kept in
// that range (a range given backwards is read the right way round). Drawn as a rounded
// track with a fill up to the value and a handle; while interactable, a press or drag
// on it sets the value from the pointer.
#include <functional>
#include <vector>

#include "platform/ui/Widget.h"

namespace platform::ui {

class Slider : public Widget {
 public:
  bool interactable = true;
  bool wholeNumbers = false;
  bool showHandle = true;
  Color backgroundColor{0, 0, 0, 0.45f};
  Color fillColor{0.36f, 0.8f, 0.3f, 1};
  Color handleColor = Color::White();

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // Changing the range keeps the value inside it.
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float Value() const { return Clamp(value_); }
  // Clamped (and rounded with wholeNumbers); listeners hear of a real change only.
  void SetValue(float v);
  // 0 at the bottom of the range, 1 at the top (0 for an empty range).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  void AddValueChangedListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void Describe(Fields& f) override;

 protected:
  void Draw(UiPainter& painter, const Placement& at, Color tint) const override;
  bool BlocksPointer() const override { return true; }

 private:
  float Clamp(float v) const;
  // Stores `v` clamped and tells the listeners when the value seen before differs.
  void Assign(float v, float before);
  float min_ = 0, max_ = 1, value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace platform::ui
