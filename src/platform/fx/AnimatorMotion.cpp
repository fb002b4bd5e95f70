/*
 * Lists a motion's settings by name for Fields, with the kind going through a table of names.
 */
#include "platform/fx/AnimatorMotion.h"

#include <array>

namespace platform {

namespace {
// The numbers must match the order of MotionKind's enumerators.
constexpr std::array<EnumName, 3> kKinds{{{"Spin", 0}, {"Pose", 1}, {"ShowChild", 2}}};
}

void AnimatorMotion::Describe(Fields& f) {
  f.Field("kind", kind, kKinds);
  f.Field("target", target);
  f.Field("axis", axis);
  f.Field("degreesPerSecond", degreesPerSecond);
  f.Field("parameter", parameter);
  f.Field("offset", offset);
  f.Field("turn", turn);
  f.Field("duration", duration);
}

}  // namespace platform
