#pragma once
// The vehicle's cutting volume: a capsule trigger that keeps the grass fields it overlaps
// and cuts them around its position every physics step, publishes that position to the
// grass shader ("_PositionMoving"), relays the fields' cut event, and picks up items.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameEvent.h"

class GrassDrawer;
class Character;

class Cutter : public platform::Behaviour {
 public:
  static platform::GameEvent OnStartGrassCut;
  static platform::GameEvent OnEndGrassCut;

  int hitMask = 1;
  float cutSize = 1.5f;
  platform::Vector3 startPos;
  bool drag = false;
  std::vector<platform::Ref<GrassDrawer>> drawers;
  platform::Ref<Character> character;
  float radishBoost = 1;

  // Places the volume at its parent's origin (start) or back at startPos, and sets the
  // cutting radius and the capsule's radius to radishBoost * value.
  void StartBoost(bool start, float value);
  void AddRadishBoost(float value) { radishBoost = value; }
  // The listed field with the highest grass level (the first of equals); null when none.
  GrassDrawer* MaxLevelGrass() const;

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerStay(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;

 private:
  void PublishPosition() const;
};
