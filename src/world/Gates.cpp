/*
 * Turns the first contact by a key carrier into a one-way unlock, with startUnlock as the latch
 * that keeps later contacts from running it again.
 */
#include "world/Gates.h"

#include "Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "vehicle/Character.h"

using namespace platform;

void Gates::Describe(Fields& f) {
  f.Field("lockerAnimator", lockerAnimator);
  f.Field("gateAnimator", gateAnimator);
  f.Field("collision", collision);
}

void Gates::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kPlayer) || startUnlock) return;
  auto* character = other.Owner().Get<Character>();
  // Without a key nothing changes, and the vehicle may come back with one.
  if (!character || !character->findKey) return;
  // Set before the routine starts, so a second contact during the 3 s wait cannot start another.
  startUnlock = true;
  StartRoutine(StartLock());
  if (lockerAnimator) lockerAnimator->SetEnabled(true);
}

Routine Gates::StartLock() {
  co_await WaitSeconds(3.0f);
  if (gateAnimator) gateAnimator->SetEnabled(true);
  if (collision) collision->SetActive(false);
}
