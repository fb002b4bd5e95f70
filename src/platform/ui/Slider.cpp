/*
 * Keeps a number within a range, draws it as a filled track and tells listeners when it changes.
 * The setters go through Assign, which clamps, stores and notifies. Value() clamps once more on
 * reading, so a stored value outside the current range still reads inside it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiPainter.h"

namespace platform::ui {

void Slider::Describe(Fields& f) {
  f.Field("minValue", min_);
  f.Field("maxValue", max_);
  f.Field("value", value_);
  f.Field("wholeNumbers", wholeNumbers);
  f.Field("interactable", interactable);
  f.Field("showHandle", showHandle);
  f.Field("backgroundColor", backgroundColor);
  f.Field("fillColor", fillColor);
  f.Field("handleColor", handleColor);
}

float Slider::Clamp(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  // std::clamp would let NaN through, so it becomes the low end first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can step outside the range, so the result is brought back to a whole number within
  // it: from 0 to 2.5, the value 2.5 rounds to 3 and ends as 2.
  return wholeNumbers ? std::clamp(std::round(v), std::ceil(lo), std::floor(hi)) : v;
}

void Slider::SetMinValue(float v) {
  // Read before the range changes, as Value() depends on it; listeners then hear if the new range
  // moves the value.
  float before = Value();
  min_ = v;
  Assign(before, before);
}

void Slider::SetMaxValue(float v) {
  float before = Value();
  max_ = v;
  Assign(before, before);
}

void Slider::SetValue(float v) { Assign(v, Value()); }

void Slider::Assign(float v, float before) {
  value_ = Clamp(v);
  if (value_ != before) {
    // A copy, so that a listener may add another one without upsetting this loop.
    auto listeners = listeners_;
    for (auto& l : listeners) l(value_);
  }
}

float Slider::NormalizedValue() const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  return hi > lo ? (Value() - lo) / (hi - lo) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  SetValue(lo + (hi - lo) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Draw(UiPainter& painter, const Placement& at, Color tint) const {
  const ScreenBox& b = at.box;
  float radius = b.height * 0.5f;
  painter.FillRect(b, Tinted(backgroundColor, tint), radius);
  float t = NormalizedValue();
  if (t > 0) {
    // Never narrower than its own rounding, so a small value still reads as a pill.
    float w = std::max(b.height, b.width * t);
    ScreenBox fill{b.x, b.y, std::min(w, b.width), b.height};
    painter.FillRect(fill, Tinted(fillColor, tint), radius);
  }
  if (showHandle && interactable) {
    Vector2 c{b.x + b.width * t, b.y + radius};
    painter.FillCircle(c, radius * 1.35f, Tinted({0, 0, 0, 0.25f}, tint));
    painter.FillCircle(c, radius * 1.2f, Tinted(handleColor, tint));
  }
}

}  // namespace platform::ui
