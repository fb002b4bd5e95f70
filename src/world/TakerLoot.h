#pragma once
// The vehicle's loot bag: pulls landed loot within its trigger onto a stack of slots in
// layers, reports the value it carries, and hands pieces back in batches at a container.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"

class TakerLoot : public platform::Behaviour {
 public:
  std::vector<platform::Ref<platform::SceneObject>> bagPos;
  std::vector<platform::Ref<platform::SceneObject>> listObjects;
  float scaleMod = 0.5f;
  float boostRadiusMulty = 3;

  // Height of the current stack layer above a slot.
  float Offset() const { return static_cast<float>(countRow) * 0.1f; }
  // Stacks a piece that has arrived at its slot.
  void OnCompleteToAddList(platform::SceneObject& loot);
  // Sum of the values of the carried pieces; removes nothing.
  int TakeCountMoney() const;
  // A batch off the top of the stack, last stacked first. The pieces stay children of
  // their slots; the caller moves and destroys them.
  std::vector<platform::Ref<platform::SceneObject>> PullLoot();
  void BoostRadius(bool enable);

  int CountInRow() const { return countInRow; }
  int CountRow() const { return countRow; }

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;

 private:
  int countInRow = 0;
  int countRow = 0;
  platform::Ref<platform::AudioSource> pickSource;
  float startRadius = 0;

  void Pull(platform::Collider& other);
  // The slot the next piece takes, or null when the scene gave too few slots.
  platform::SceneObject* NextSlot() const;
};
