#pragma once
// One display piece of the collection room: a silhouette until its collectible is found,
// then in its own colours; it slides to the room's show point and back.
#include "platform/core/Behaviour.h"

class CollectionRoomItem : public platform::Behaviour {
 public:
  platform::Vector3 startPos;
  platform::Vector3 startScale = platform::Vector3::One();
  bool activated = false;
  bool takedMoney = false;
  int id = 0;
  float scaleOffset = 1;

  // To the target's position at scaleOffset, or back to its place when target is null.
  void Show(platform::SceneObject* target);
  void Activate();

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;

 private:
  void Tint(platform::Color color);
};
