#pragma once
// A locked gate: the vehicle that drives into its trigger carrying a key unlocks it. The
// lock animates at once; 3 s later the gate animates and its blocking object goes, for
// good. The key stays with the vehicle, so one key opens every gate of the level.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/Animator.h"

class Gates : public platform::Behaviour {
 public:
  // Both animators are disabled in the scene until their moment comes.
  platform::Ref<platform::Animator> lockerAnimator;
  platform::Ref<platform::Animator> gateAnimator;
  // The object whose solid collider blocks the way while the gate is shut.
  platform::Ref<platform::SceneObject> collision;
  bool startUnlock = false;

  // Opens the gate and frees the way after the lock's 3 s; started by the unlock.
  platform::Routine StartLock();

  void Describe(platform::Fields& f) override;

 protected:
  void OnTriggerEnter(platform::Collider& other) override;
};
