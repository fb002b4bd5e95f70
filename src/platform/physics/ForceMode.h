#pragma once
// How RigidBody::AddForce and AddTorque apply their vector: as a force (or torque) over
// the next physics step, or as an impulse that changes the velocity at once.
namespace platform {

enum class ForceMode { Force, Impulse };

}  // namespace platform
