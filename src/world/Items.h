#pragma once
// A key or collectible item lying in the grass, picked up by the cutting volume. Once
// taken it waits a moment, flies to the display point in front of the camera, plays its
// pick-up sound, rides with the camera, hands its id to the collection room, then
// shrinks while drifting towards the collection button and removes itself.
#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

enum class ItemType : int32_t { KEY = 0, ITEM = 1 };

class Items : public platform::Behaviour {
 public:
  ItemType type = ItemType::KEY;
  bool startTake = false;
  int id = -1;

  // Called by the cutting volume once, after it disabled this object's box collider.
  void StartTake();
  platform::Routine TakeDelay();
  // Started on arrival at the display point; ends by destroying the object.
  platform::Routine SetMoveTo();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void FlyToDisplay();

  platform::Ref<platform::SceneObject> screenCameraPos;
  platform::Ref<platform::SceneObject> screenCameraCollection;
  bool move = false;
  platform::Ref<platform::AudioSource> audio;
};
