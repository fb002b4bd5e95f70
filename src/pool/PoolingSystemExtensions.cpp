/*
 * Passes calls straight to PoolingSystem's static operations. When both objects are given,
 * DestroyAPS leaves `myobject` untouched; when both are null, nothing happens.
 */
#include "pool/PoolingSystemExtensions.h"

#include "pool/PoolingSystem.h"

using platform::SceneObject;

void PoolingSystemExtensions::DestroyAPS(SceneObject* myobject, SceneObject* myobject2, float mytime) {
  PoolingSystem::DestroyAPS(myobject2 ? myobject2 : myobject, mytime);
}

void PoolingSystemExtensions::PlayEffect(SceneObject* particleEffect, int particlesAmount) {
  PoolingSystem::PlayEffect(particleEffect, particlesAmount);
}

void PoolingSystemExtensions::PlaySound(SceneObject* soundSource) { PoolingSystem::PlaySound(soundSource); }
