#pragma once
// Drives its object over the ground from the on-screen joystick with a character body,
// turning a body model toward the direction of travel. A stand-in for the vehicle's own
// drive in test scenes: the stick's x is world +x and its y world +z.
#include "platform/core/Behaviour.h"
#include "platform/physics/CharacterBody.h"
#include "platform/ui/Joystick.h"

class JoystickDrive : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Joystick> joystick;
  platform::Ref<platform::SceneObject> body;  // turned toward the heading; may be none
  float speed = 5;
  float turnSmoothTime = 0.15f;

  void Describe(platform::Fields& f) override;

 protected:
  void OnUpdate() override;

 private:
  float turnVelocity_ = 0;
};
