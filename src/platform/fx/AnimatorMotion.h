#pragma once
// One data-defined motion of an animator, applied to a target object found by its path
// below the animator's object (empty: the animator's own object).
//   Spin:      turns the target about its local `axis` at `degreesPerSecond`, times the
//              float parameter named `parameter` when one is named ("speed": wheels
//              that turn only while driving).
//   Pose:      from the target's authored placement, moves it by `offset` and turns it by
//              `turn` (Euler degrees, local) over `duration` seconds, eased, each time the
//              animator is enabled (an opening lock, a gate swinging open).
//   ShowChild: shows child k of the target for the integer parameter `parameter` = k and
//              hides the others (k is clamped to the children; the cut stages of a
//              vegetable).
// Every rate is also multiplied by the animator's playback speed.
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Vector3.h"

namespace platform {

enum class MotionKind { Spin, Pose, ShowChild };

struct AnimatorMotion {
  MotionKind kind = MotionKind::Spin;
  std::string target;
  Vector3 axis{0, 1, 0};
  float degreesPerSecond = 360;
  std::string parameter;
  Vector3 offset;
  Vector3 turn;
  float duration = 1;

  void Describe(Fields& f);
};

}  // namespace platform
