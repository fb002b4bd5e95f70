/*
 * Moves the object at constant speed in the stick's direction, through its character body if it
 * has one, and eases the model's yaw toward that heading.
 */
#include "vehicle/JoystickDrive.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

using namespace platform;

void JoystickDrive::Describe(Fields& f) {
  f.Field("joystick", joystick);
  f.Field("body", body);
  f.Field("speed", speed);
  f.Field("turnSmoothTime", turnSmoothTime);
}

void JoystickDrive::OnUpdate() {
  if (!joystick) return;
  Vector2 stick = joystick->Direction();
  // Compares the squared length, so deflections under 0.01 count as rest and Normalized never gets
  // a zero vector.
  if (stick.SqrMagnitude() < 1e-4f) return;
  Vector3 direction = Vector3(stick.x, 0, stick.y).Normalized();
  if (auto* controller = Get<CharacterBody>())
    controller->Move(direction * speed * Time::DeltaTime());
  else
    Owner().Translate(direction * speed * Time::DeltaTime());
  if (body) {
    // Measured from +z toward +x: a stick pushed right gives atan2(1, 0), or 90 degrees.
    float heading = std::atan2(direction.x, direction.z) * Mathf::kRad2Deg;
    float current = body->LocalEulerAngles().y;
    float next = Mathf::SmoothDampAngle(current, heading, turnVelocity_, turnSmoothTime, Time::DeltaTime());
    body->SetLocalEulerAngles({0, next, 0});
  }
}
