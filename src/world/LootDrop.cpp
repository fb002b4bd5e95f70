#include "world/LootDrop.h"

#include "Tags.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "world/PopOut.h"
#include "world/TakerLoot.h"

using namespace platform;

void LootDrop::Describe(Fields& f) {
  f.Field("speed", speed);
  f.Field("colotMat", colotMat);
  f.Field("coastLoot", coastLoot);
  f.Field("mainMat", mainMat);
}

void LootDrop::SetColorCoast(Color color, int coast) {
  if (mainMat) mainMat->material.color = color;
  colotMat = color;
  coastLoot = coast;
}

void LootDrop::OnStart() {
  startPosition = Owner().Position();
  velocity = PopOut::Kick(velocity, 2.0f, 3.0f);
  rb = Get<RigidBody>();
  PopOut::HoldForFlight(rb.Get());
}

void LootDrop::OnUpdate() {
  if (endAnim && target) Fly();
  if (endAnim) return;
  PopOut();
}

void LootDrop::Fly() {
  if (rb) rb->SetKinematic(true);
  if (auto* box = Get<BoxCollider>()) box->SetEnabled(false);
  Vector3 p = target->Position();
  if (!taker) taker = target->FindInParents<TakerLoot>();
  // A piece on its way to the bag must not be destroyed by the 60 s timer, so the timer ends here.
  if (startDestroyCorotine) {
    StopRoutine(startDestroyCorotine);
    startDestroyCorotine = {};
  }
  // Aims at the layer being filled, for example 0.3 above the slot at countRow 3; worked out each
  // frame because slot and layer can change during the flight.
  float offset = taker ? taker->Offset() : 0.0f;
  Vector3 aim{p.x, p.y + offset, p.z};
  Owner().SetPosition(Vector3::MoveTowards(Owner().Position(), aim, speed * Time::DeltaTime()));
  if (Vector3::Distance(Owner().Position(), aim) < 0.1f) {
    TakerLoot* bag = target->FindInParents<TakerLoot>();
    if (bag) bag->OnCompleteToAddList(Owner());
    target = nullptr;
    // Stacked, the piece has nothing left to do in a frame: the bag carries it, a container
    // or the level's end takes it, and with its collider off no bag can aim it again. Off,
    // it costs the frame nothing however high the stack grows.
    if (bag && !bag->listObjects.empty() && bag->listObjects.back().Get() == &Owner()) SetEnabled(false);
  }
}

void LootDrop::PopOut() {
  float dt = Time::DeltaTime();
  SceneObject& o = Owner();
  o.SetPosition(o.Position() + velocity * dt);
  float x = Random::Float(-150.0f, 150.0f);
  float y = Random::Float(-150.0f, 250.0f);
  float z = Random::Float(-150.0f, 150.0f);
  o.SetRotation(o.Rotation() * Quaternion::Euler(x * dt, y * dt, z * dt));
  if (velocity.y < -4.0f) {
    velocity.y = -4.0f;
  } else {
    velocity -= Vector3(0, 5, 0) * dt;
  }
  // Lands the first frame it is within 0.25 of its spawn height on the way down. A long
  // frame can carry it past that whole window (or the clamp frame above can be the one
  // that crosses it): a piece found below the window lands at its spawn height, so that
  // no frame length leaves it falling for ever as a kinematic body that never expires.
  const float below = startPosition.y - 0.25f;
  if (velocity.y < 0 && o.Position().y < startPosition.y + 0.25f) {
    if (o.Position().y <= below) o.SetPosition({o.Position().x, startPosition.y, o.Position().z});
    if (rb) {
      rb->SetUseGravity(true);
      rb->SetKinematic(false);
      rb->SetVelocity(velocity);
    }
    StartRoutine(StartCollision());
    startDestroyCorotine = StartRoutine(StartDestroy());
    endAnim = true;
  }
}

Routine LootDrop::StartCollision() {
  co_await WaitSeconds(0.35f);
  Owner().SetTag(std::string(Tags::kLoot));
}

Routine LootDrop::StartDestroy() {
  co_await WaitSeconds(60.0f);
  startDestroyCorotine = {};
  Destroy(Owner());
}
