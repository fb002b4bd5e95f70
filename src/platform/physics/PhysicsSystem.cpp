/*
 * Keeps a Bullet world and a trigger tracker in line with the scene. A fixed step syncs, drops
 * stale entries, simulates, writes placements back, then compares trigger pairs and delivers their
 * reports. Ray casts and character moves sync first as well, so they work between steps. A
 * character move gathers its hits while sweeping and reports them once the object is in place.
 * Handlers may destroy what a hit refers to, so hits hold keys that are resolved again before use.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyHit.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {

namespace {

// Bounds a move caught between surfaces; whatever is left after the last sweep is dropped.
constexpr int kSlideIterations = 4;

// Splits a key into its 32-bit halves, high half first: 0x0000000200000005 gives {2, 5}. The cast
// is unchecked, so T must fit the object the key was made from.
template <class T>
T* Resolve(uint64_t key) {
  return static_cast<T*>(Object::Resolve({static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)}));
}

}  // namespace

PhysicsSystem::PhysicsSystem()
    : triggers_(std::make_unique<TriggerTracker>()), bullet_(std::make_unique<BulletWorld>()) {}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::OnPhysicsWorldStep(float fixedDelta) {
  triggers_->Hold();
  // Fills both lists with what has to leave. Queries pass null instead and leave removal to the
  // step.
  bullet_->Sync(&staleColliders_, &staleBodies_);
  // Destroyed during this frame but still in memory until its end: they leave now.
  for (RigidBody* rb : staleBodies_) RemoveBody(*rb);
  for (Collider* c : staleColliders_) {
    bullet_->RemoveCollider(*c);
    // With the pointer cleared, a later OnDisable or destructor does not remove the collider a
    // second time.
    c->system_ = nullptr;
    triggers_->End(*c, TriggerTracker::Ending::Queued);
  }
  // The raw pointers must not outlive this step, as their objects are freed at the end of the
  // frame.
  staleBodies_.clear();
  staleColliders_.clear();
  bullet_->Step(fixedDelta);
  bullet_->WriteBack();
  bullet_->CollectTriggerPairs(triggers_->Fresh());
  triggers_->Compare();
  triggers_->Release();
  // Comes last because handlers run game code that may add or remove colliders.
  triggers_->Deliver();
}

void PhysicsSystem::AddCollider(Collider& c) {
  c.system_ = this;
  bullet_->AddCollider(c);
}

void PhysicsSystem::RemoveCollider(Collider& c, Removal how) {
  bullet_->RemoveCollider(c);
  c.system_ = nullptr;
  // Returning here also avoids calling Owner() on a collider that is already in its destructor.
  if (how == Removal::Silent) {
    triggers_->End(c, TriggerTracker::Ending::Silent);
    return;
  }
  // A collider on its way out of memory reports before this returns; one that is merely
  // switched off may report with the delivery under way.
  bool dying = c.IsBeingDestroyed() || c.Owner().IsBeingDestroyed();
  triggers_->End(c, dying ? TriggerTracker::Ending::Now : TriggerTracker::Ending::Queued);
}

void PhysicsSystem::AddBody(RigidBody& rb) {
  rb.system_ = this;
  bullet_->AddBody(rb);
}

void PhysicsSystem::RemoveBody(RigidBody& rb) {
  bullet_->RemoveBody(rb);
  rb.system_ = nullptr;
}

std::optional<RaycastHit> PhysicsSystem::CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) {
  // A direction of (0, 0, 5) with maxDistance 10 reaches 10 units, not 50.
  Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero()) return std::nullopt;
  bullet_->Sync(nullptr, nullptr);
  return bullet_->CastRay(origin, unit, maxDistance, layerMask, hitTriggers);
}

// Tracks the capsule's centre in world space, not the object's origin, and leaves the object where
// it is until the sweeps are done. The object is then shifted by the same difference.
Vector3 PhysicsSystem::MoveCharacter(CharacterBody& body, Vector3 displacement) {
  if (!body.proxy_) return {};
  bullet_->Sync(nullptr, nullptr);
  SceneObject& o = body.Owner();
  Vector3 start = o.TransformPoint(body.center);
  Vector3 pos = start;
  Vector3 remaining = displacement;
  // A negative skin would carry the capsule past the contact.
  float skin = std::max(body.skinWidth, 0.0f);
  // A move from inside an OnBodyHit handler records into a list of its own.
  std::vector<PendingHit> nested;
  // The shared list must not grow while SendHits walks it.
  std::vector<PendingHit>& hits = moveDepth_ == 0 ? hits_ : nested;
  size_t first = hits.size();
  for (int i = 0; i < kSlideIterations; ++i) {
    float length = remaining.Magnitude();
    // Ends a move with nothing left to slide, and keeps the division below away from zero.
    if (length < 1e-6f) break;
    Vector3 dir = remaining / length;
    auto hit = bullet_->Sweep(*body.proxy_, pos, remaining);
    if (!hit) {
      pos += remaining;
      break;
    }
    // A move of 2 hit at fraction 0.5 with skin 0.01 travels 0.99 and leaves 1.01 to slide. Closer
    // than the skin, travel is 0 and the body is not pushed back.
    float travel = std::max(0.0f, hit->fraction * length - skin);
    pos += dir * travel;
    // A key, not a pointer, because an earlier handler may destroy this collider before its report
    // goes out.
    uint64_t key = TriggerTracker::Key(hit->collider->Id());
    bool seen = std::any_of(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(),
                            [key](const PendingHit& h) { return h.collider == key; });
    // Later contacts with the same collider still bend the path, but the report keeps the first
    // point and normal.
    if (!seen) hits.push_back({key, hit->point, hit->normal, dir});
    // Slide: what is left of the move, without its part into the surface.
    Vector3 left = dir * (length - travel);
    // On a floor with normal (0, 1, 0), a left of (1, -1, 0) becomes (1, 0, 0).
    remaining = left - hit->normal * Vector3::Dot(left, hit->normal);
  }
  Vector3 moved = pos - start;
  // Set before the reports so that handlers see the body in its new place.
  o.SetPosition(o.Position() + moved);
  ++moveDepth_;
  SendHits(body, hits, first);
  --moveDepth_;
  hits.resize(first);
  // Further moves made by handlers are not included.
  return moved;
}

void PhysicsSystem::SendHits(CharacterBody& body, const std::vector<PendingHit>& hits, size_t from) {
  uint64_t bodyKey = TriggerTracker::Key(body.Id());
  for (size_t i = from; i < hits.size(); ++i) {
    PendingHit h = hits[i];
    auto* self = Resolve<CharacterBody>(bodyKey);
    if (!self || self->Owner().IsBeingDestroyed()) return;
    SceneObject& owner = self->Owner();
    // Indexed, with the size read again each round, because a handler may add or remove
    // components.
    for (size_t k = 0; k < owner.Components().size(); ++k) {
      auto* b = dynamic_cast<Behaviour*>(owner.Components()[k].get());
      if (!b || !b->IsActiveAndEnabled()) continue;
      auto* other = Resolve<Collider>(h.collider);
      // A vanished collider ends only this hit; the next ones are still sent.
      if (!other || !Resolve<CharacterBody>(bodyKey)) break;
      BodyHit report{other, self, h.point, h.normal, h.direction};
      b->OnBodyHit(report);
      // An immediate teardown (scene unload) in the handler frees the owner itself.
      if (!Resolve<CharacterBody>(bodyKey)) return;
    }
  }
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) { bullet_->SetLayerCollision(a, b, collide); }
bool PhysicsSystem::LayersCollide(int a, int b) const { return bullet_->Layers().Collide(a, b); }
void PhysicsSystem::SetGravity(Vector3 gravity) { bullet_->SetGravity(gravity); }
Vector3 PhysicsSystem::Gravity() const { return bullet_->Gravity(); }
size_t PhysicsSystem::ColliderCount() const { return bullet_->ColliderCount(); }
size_t PhysicsSystem::BodyCount() const { return bullet_->BodyCount(); }
size_t PhysicsSystem::TriggerPairCount() const { return triggers_->CurrentCount(); }

}  // namespace platform
