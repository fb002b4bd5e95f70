/*
 * Counts running boosts across all kinds and moves the panel only when that count leaves or
 * returns to zero.
 */
#include "ui/BoosUIIcon.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UiTweens.h"

using namespace platform;

namespace {
constexpr float kSlideSeconds = 0.5f;
}

void BoosUIIcon::Describe(Fields& f) {
  f.Field("carrotBoost", carrotBoost);
  f.Field("unionBoost", unionBoost);
  f.Field("radishBoost", radishBoost);
}

void BoosUIIcon::OnStart() {
  rectTransform = Get<ui::Rect>();
  // Slide needs this width: a panel 300 wide leaves to x = -300.
  if (rectTransform) startWidth = rectTransform->Width();
}

void BoosUIIcon::ShowBoostIcon(bool show, BoostType type) {
  // Tested before the count changes, so only the step from 0 to 1 slides in. Each show needs one
  // matching hide, or the count no longer returns to zero with the last boost.
  if (countActive == 0 && show) Slide(0);
  countActive += show ? 1 : -1;
  Ref<SceneObject> icon;
  switch (type) {
    case BoostType::RADISH: icon = radishBoost; break;
    case BoostType::ONION: icon = unionBoost; break;
    case BoostType::CARROT: icon = carrotBoost; break;
  }
  if (icon) icon->SetActive(show);
  if (countActive == 0 && !show) Slide(-startWidth);
}

void BoosUIIcon::Slide(float x) {
  if (rectTransform) ui::UiTweens::AnchoredX(*rectTransform, x, kSlideSeconds);
}
