#include "world/WallScript.h"

#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Spawn.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "world/LootCoast.h"
#include "world/PopOut.h"

using namespace platform;

namespace {
constexpr int kPiecePrice = 5;
// Absolute world height the debris sinks to: below any level's ground.
constexpr float kSunkHeight = -4;
// Radians per second. The torque impulse is meant as a tumble: on a light piece it would
// spin it at hundreds of radians a second, and a box spinning that fast that meets the
// ground is flung into the sky instead of lying where it fell.
constexpr float kMaxSpin = 7;

void LimitSpin(RigidBody& body) {
  Vector3 spin = body.AngularVelocity();
  float rate = spin.Magnitude();
  if (rate > kMaxSpin) body.SetAngularVelocity(spin * (kMaxSpin / rate));
}
}  // namespace

void WallScript::Describe(Fields& f) { f.Field("textCoast", textCoast); }

void WallScript::OnStart() {
  // Bricks fly harder than loot: up to twice its kick.
  velocity = PopOut::Kick(velocity, 3.0f, 6.0f);
  rb = Get<RigidBody>();
  PopOut::HoldForFlight(rb.Get());
  destroySound = Get<AudioSource>();
}

void WallScript::OnTriggerEnter(Collider& /*other*/) {
  // No tag test: the vehicle's cutting volume, its bag or any other trigger breaks it.
  if (!startAnim) Break();
  startAnim = true;
}

void WallScript::Break() {
  if (textCoast) {
    SceneObject& text = Spawn(textCoast, Owner().Position(), Quaternion::Identity());
    if (auto* label = text.FindInChildren<LootCoast>()) label->SetCoast(kPiecePrice, colorCoast);
  }
  if (UIManager::instance) UIManager::instance->AddMoney(kPiecePrice);
  if (destroySound) destroySound->Play();
  if (rb) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    rb->AddForce(velocity, ForceMode::Impulse);
    // Drawn in this order: x, then y, then z.
    float x = Random::Float(0.0f, 360.0f);
    float y = Random::Float(0.0f, 10.0f);
    float z = Random::Float(0.0f, 360.0f);
    rb->AddTorque({x, y, z}, ForceMode::Impulse);
    LimitSpin(*rb);
  }
  StartRoutine(StartDestroy());
}

Routine WallScript::StartDestroy() {
  co_await WaitSeconds(3.0f);
  if (rb) {
    rb->SetUseGravity(false);
    rb->SetKinematic(true);
  }
  Tween::MoveY(Owner(), kSunkHeight, 5.0f);
  co_await WaitSeconds(10.0f);
  Destroy(Owner());
}
