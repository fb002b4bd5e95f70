/*
 * Holds a body's settings and velocities and passes them to its Bullet body while proxy_ is set.
 * Without a proxy, setters only store their value. Forces and torques are not stored: they need a
 * dynamic proxy at the time of the call.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/World.h"
#include "platform/physics/BodyProxy.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

void RigidBody::OnEnable() {
  if (PhysicsSystem* s = GetWorld().System<PhysicsSystem>()) s->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (system_) system_->RemoveBody(*this);
}

RigidBody::~RigidBody() {
  // After OnDisable system_ is null, so this acts only on a body freed while still joined.
  if (system_) system_->RemoveBody(*this);
}

void RigidBody::SettingsChanged() {
  // Relies on system_ being set whenever proxy_ is.
  if (proxy_) system_->Bullet().ApplyBodySettings(*proxy_);
}

void RigidBody::SetMass(float mass) {
  // The comma puts both the store and the call under the if, so an unchanged value causes no
  // update in Bullet. The setters below work the same way.
  if (mass_ != mass) mass_ = mass, SettingsChanged();
}
void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic_ != kinematic) isKinematic_ = kinematic, SettingsChanged();
}
void RigidBody::SetUseGravity(bool use) {
  if (useGravity_ != use) useGravity_ = use, SettingsChanged();
}
void RigidBody::SetFreezeRotation(bool freeze) {
  if (freezeRotation_ != freeze) freezeRotation_ = freeze, SettingsChanged();
}
void RigidBody::SetDrag(float drag) {
  if (drag_ != drag) drag_ = drag, SettingsChanged();
}
void RigidBody::SetAngularDrag(float drag) {
  if (angularDrag_ != drag) angularDrag_ = drag, SettingsChanged();
}

// The solver changes Bullet's own value, so the field is read only without a proxy.
Vector3 RigidBody::Velocity() const { return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(Vector3 velocity) {
  velocity_ = velocity;
  if (!proxy_) return;
  proxy_->body->setLinearVelocity(ToBt(velocity));
  // Bullet does not move a sleeping body, so a new velocity would have no effect without this.
  if (proxy_->dynamic) proxy_->body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
  return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
  angularVelocity_ = velocity;
  if (!proxy_) return;
  proxy_->body->setAngularVelocity(ToBt(velocity));
  if (proxy_->dynamic) proxy_->body->activate(true);
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (!proxy_ || !proxy_->dynamic) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  // For mass 2, an impulse of 4 adds 2 to the speed at once; a force of 4 adds 0.04 over a step of
  // 0.02 s.
  if (mode == ForceMode::Impulse)
    b.applyCentralImpulse(ToBt(force));
  else
    b.applyCentralForce(ToBt(force));
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!proxy_ || !proxy_->dynamic) return;
  btRigidBody& b = *proxy_->body;
  b.activate(true);
  if (mode == ForceMode::Impulse)
    b.applyTorqueImpulse(ToBt(torque));
  else
    b.applyTorque(ToBt(torque));
}

// Kinematic bodies and those out of the world count as not sleeping.
bool RigidBody::IsSleeping() const { return proxy_ && proxy_->dynamic && !proxy_->body->isActive(); }

void RigidBody::WakeUp() {
  if (proxy_ && proxy_->dynamic) proxy_->body->activate(true);
}

// Hands over the fields directly, not through the setters, so nothing here calls SettingsChanged.
void RigidBody::Describe(Fields& f) {
  f.Field("mass", mass_);
  f.Field("useGravity", useGravity_);
  f.Field("isKinematic", isKinematic_);
  f.Field("freezeRotation", freezeRotation_);
  f.Field("drag", drag_);
  f.Field("angularDrag", angularDrag_);
}

}  // namespace platform
