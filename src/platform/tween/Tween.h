#pragma once
// Starting tweens. Each call animates one value of a target from the value it has when
// the tween's delay ends to `to` over `duration` seconds of scaled time, with the ease
// OutQuad unless set otherwise (see TweenHandle for delay, ease, loops and callback).
// A tween is bound to its target (a scene object, or the component that owns the
// getter/setter) and stops silently when the target is destroyed. Tweens on one value are
// not replaced by newer ones: all of them apply each frame, in the order they started.
#include <functional>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class Tween {
 public:
  // World position.
  static TweenHandle Move(SceneObject& target, Vector3 to, float duration);
  // One axis of the world position; the other two are left to whatever else moves them.
  static TweenHandle MoveX(SceneObject& target, float to, float duration);
  static TweenHandle MoveY(SceneObject& target, float to, float duration);
  static TweenHandle MoveZ(SceneObject& target, float to, float duration);
  static TweenHandle Scale(SceneObject& target, Vector3 to, float duration);  // local scale
  // To a world rotation given as Euler angles (degrees), the shortest way round.
  static TweenHandle Rotate(SceneObject& target, Vector3 eulerTo, float duration);
  static TweenHandle LocalRotate(SceneObject& target, Vector3 eulerTo, float duration);

  // Any value through a getter and a setter, bound to `target`: they are never called
  // after the target is destroyed, so they may capture it.
  static TweenHandle To(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                        float duration);
  static TweenHandle To(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                        float duration);
  static TweenHandle To(Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                        float duration);

  // Pushes the local scale by `punch` and springs back: `vibrato` swings in all (the
  // first is the push), the backward ones scaled by `elasticity` (0..1). Ends exactly
  // at the scale it started from. Linear in time unless an ease is set.
  static TweenHandle PunchScale(SceneObject& target, Vector3 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  // Shakes the local scale through `vibrato` random offsets of up to `strength`, each
  // turned from straight back by at most `randomness` degrees, shrinking towards the end
  // with `fadeOut`. Ends exactly at the scale it started from. Linear in time.
  static TweenHandle ShakeScale(SceneObject& target, float duration, float strength = 1, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
  static TweenHandle ShakeScale(SceneObject& target, float duration, Vector3 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);

  // Stops every tween bound to `target`, without callbacks. Returns how many.
  static int Kill(Object& target);
};

}  // namespace platform
