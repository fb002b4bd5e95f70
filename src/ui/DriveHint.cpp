/*
 * Loops a finger drag until the stick is pushed far enough, then fades the whole hint and switches
 * its object off. OnCreate records the authored alphas and finger position, which OnUpdate and
 * SetAlpha then scale and offset without accumulating error.
 */
#include "ui/DriveHint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"

using namespace platform;

void DriveHint::Describe(Fields& f) {
  f.Field("joystick", joystick);
  f.Field("finger", finger);
  f.Field("images", images);
  f.Field("texts", texts);
  f.Field("drag", drag);
  f.Field("period", period);
  f.Field("fadeSeconds", fadeSeconds);
}

void DriveHint::OnCreate() {
  if (Preferences::GetInt(kDrivenKey, 0) != 0) {
    Owner().SetActive(false);
    return;
  }
  // An unset entry still stores 0, so each alpha keeps the index of its image.
  for (auto& i : images) imageAlpha_.push_back(i ? i->color.a : 0.0f);
  for (auto& t : texts) textAlpha_.push_back(t ? t->color.a : 0.0f);
  if (finger) fingerStart_ = finger->anchoredPosition;
}

void DriveHint::SetAlpha(float alpha) {
  for (size_t i = 0; i < images.size() && i < imageAlpha_.size(); ++i)
    if (auto* img = images[i].Get()) img->color.a = imageAlpha_[i] * alpha;
  for (size_t i = 0; i < texts.size() && i < textAlpha_.size(); ++i)
    if (auto* t = texts[i].Get()) t->color.a = textAlpha_[i] * alpha;
}

void DriveHint::OnUpdate() {
  // Real seconds: the hint moves while the level's own time is slowed or stopped.
  const float dt = Time::UnscaledDeltaTime();
  // fading_ latches: releasing the stick does not stop the fade, and the preference is written
  // once.
  if (!fading_ && joystick && joystick->Direction().Magnitude() >= kDriveThreshold) {
    fading_ = true;
    Preferences::SetInt(kDrivenKey, 1);
  }
  if (fading_) {
    // With fadeSeconds 0.6, a frame of 0.06 s takes off 0.1; a zero duration ends the fade at
    // once.
    fade_ = fadeSeconds > 0 ? std::max(0.0f, fade_ - dt / fadeSeconds) : 0.0f;
    SetAlpha(fade_);
    if (fade_ <= 0) {
      Owner().SetActive(false);
      return;
    }
  }
  // The finger presses, drags out and lifts; then rests a moment before the next drag.
  clock_ = period > 0 ? std::fmod(clock_ + dt, period) : 0.0f;
  if (finger) {
    const float t = period > 0 ? clock_ / period : 0.0f;
    // The drag fills 15 % to 75 % of the period: 0.24 s to 1.2 s of 1.6 s.
    const float along = std::clamp((t - 0.15f) / 0.6f, 0.0f, 1.0f);
    // Eases both ends: along 0.25 gives 0.156, and 0.5 gives 0.5.
    const float eased = along * along * (3 - 2 * along);
    finger->anchoredPosition = {fingerStart_.x + drag.x * eased, fingerStart_.y + drag.y * eased};
  }
}
