#pragma once
// The kick that sends a thrown piece off (a loot piece from cut grass, a broken wall's
// brick): the template's direction scaled by a random factor, scattered along x only,
// with a fixed push along world z. Until it lands, its own code moves it, not physics.
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RigidBody.h"

namespace PopOut {

inline platform::Vector3 Kick(platform::Vector3 velocity, float minScale, float maxScale) {
  velocity = velocity * platform::Random::Float(minScale, maxScale);
  velocity.x += platform::Random::Float(-1.0f, 1.0f);
  velocity.z += 1;
  return velocity;
}

// Gravity off and kinematic: the pop-out is moved by the piece's own code.
inline void HoldForFlight(platform::RigidBody* rb) {
  if (!rb) return;
  rb->SetUseGravity(false);
  rb->SetKinematic(true);
}

}  // namespace PopOut
