/*
 * Builds a tween of an animator's playback speed from lambdas that capture the animator by
 * reference.
 */
#include "platform/fx/FxTweens.h"

#include "platform/fx/Animator.h"

namespace platform {

TweenHandle FxTweens::Speed(Animator& animator, float to, float duration) {
  return Tween::To(
      animator, [&animator] { return animator.Speed(); }, [&animator](float s) { animator.SetSpeed(s); }, to,
      duration);
}

}  // namespace platform
