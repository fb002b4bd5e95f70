#pragma once
// A simulated body. Dynamic: the physics world moves its object (gravity, contacts,
// forces); code that sets the object's placement teleports it. Kinematic: the object's
// placement (code, tweens) moves the body, which pushes dynamic bodies but is never
// pushed. Its shape is the solid colliders on its own object; triggers on it and colliders
// on child objects move with it but stay separate. The switch between kinematic and
// dynamic may happen at any time; becoming dynamic starts at rest.
// Values set while the body is not in the world (disabled) apply when it joins.
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ForceMode.h"

namespace platform {

struct BodyProxy;
class PhysicsSystem;

class RigidBody : public Component {
 public:
  using KindClass = RigidBody;
  static constexpr uint32_t kKind = kRigidBodyKind;
  RigidBody() { MarkKind(kKind); }

  float Mass() const { return mass_; }
  // Values at or below zero read as a very light body.
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  // Damping of linear and angular velocity, per second (0 none).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // World units per second. Setting wakes a sleeping body.
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  // Radians per second about each world axis.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  // A force acts over the next physics step; an impulse changes the velocity at once
  // (by impulse / mass). Ignored while kinematic or out of the world.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // A resting dynamic body sleeps (costs nothing) until something touches or wakes it.
  bool IsSleeping() const;
  void WakeUp();

  bool InWorld() const { return proxy_ != nullptr; }
  void Describe(Fields& f) override;
  ~RigidBody() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  friend class BulletWorld;
  void SettingsChanged();
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  // Kept while out of the world.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  BodyProxy* proxy_ = nullptr;
  PhysicsSystem* system_ = nullptr;
};

}  // namespace platform
