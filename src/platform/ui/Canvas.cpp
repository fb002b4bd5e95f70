/*
 * Derives the scale between UI units and screen pixels, and belongs to its world's UI system only
 * while enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {

void Canvas::Describe(Fields& f) {
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("sortOrder", sortOrder);
}

float Canvas::ScaleFactor() const {
  // A reference side below 1 counts as 1, which avoids dividing by zero.
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  // Blending in log space keeps a screen twice as wide and half as high at scale 1.
  float logW = std::log2(static_cast<float>(Screen::Width()) / rw);
  float logH = std::log2(static_cast<float>(Screen::Height()) / rh);
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A 2560x720 screen with a 1280x720 reference gives logs 1 and 0; at 0.5 the scale is 2^0.5,
  // about 1.41.
  return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

void Canvas::OnEnable() {
  if (auto* ui = UiSystem::Of(GetWorld())) ui->Join(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = UiSystem::Of(GetWorld())) ui->Leave(*this);
}

}  // namespace platform::ui
