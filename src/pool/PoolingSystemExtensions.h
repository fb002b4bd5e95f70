#pragma once
// Shortcuts over the pool's static operations, for callers holding scene objects.
#include "platform/core/SceneObject.h"

class PoolingSystemExtensions {
 public:
  // Takes `myobject2` out of play after `mytime` seconds, or `myobject` when there is no
  // `myobject2`.
  static void DestroyAPS(platform::SceneObject* myobject, platform::SceneObject* myobject2, float mytime);
  static void PlayEffect(platform::SceneObject* particleEffect, int particlesAmount);
  static void PlaySound(platform::SceneObject* soundSource);
};
