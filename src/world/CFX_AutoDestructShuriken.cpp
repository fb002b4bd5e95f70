/*
 * Polls its own particle system from a routine and retires the object when the particles have
 * died.
 */
#include "world/CFX_AutoDestructShuriken.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

using namespace platform;

void CFX_AutoDestructShuriken::Describe(Fields& f) {
  f.Field("OnlyDeactivate", OnlyDeactivate);
  f.Field("one", one);
  f.Field("two", two);
}

// Started on enable rather than once at start, so an effect that was deactivated and is switched
// on again gets a new watch.
void CFX_AutoDestructShuriken::OnEnable() { StartRoutine(CheckIfAlive()); }

void CFX_AutoDestructShuriken::SetColor(Color color) {
  if (one) one->SetStartColor(color);
  if (two) two->SetStartColor(color);
}

Routine CFX_AutoDestructShuriken::CheckIfAlive() {
  Ref<ParticleSystem> watched(Get<ParticleSystem>());
  if (!watched) co_return;
  while (true) {
    co_await WaitSeconds(0.5f);
    if (!watched || !watched->IsAlive(true)) {
      if (OnlyDeactivate)
        Owner().SetActive(false);
      else
        Destroy(Owner());
      co_return;
    }
  }
}
