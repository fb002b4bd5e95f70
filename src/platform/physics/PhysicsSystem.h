#pragma once
// The physics of one world, as a frame system: at each fixed step it brings the Bullet
// world in line with the scene objects, steps it once by the fixed step, lets simulated
// bodies place their objects and sends the trigger reports. Colliders and bodies join and
// leave through their lifecycle handlers; game code reaches it through `Physics` and the
// components, not directly.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class BulletWorld;
class CharacterBody;
class Collider;
class RigidBody;
class TriggerTracker;

class PhysicsSystem : public FrameSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void OnPhysicsWorldStep(float fixedDelta) override;

  enum class Removal {
    Disabled,  // OnDisable: leave reports for the triggers it was in
    Silent,    // a destructor: no reports
  };
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, Removal how);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);

  // See Physics::CastRay; `direction` need not be unit length (zero finds nothing).
  std::optional<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers);
  // See CharacterBody::Move.
  Vector3 MoveCharacter(CharacterBody& body, Vector3 displacement);

  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  void SetGravity(Vector3 gravity);
  Vector3 Gravity() const;

  size_t ColliderCount() const;
  size_t BodyCount() const;
  // Trigger pairs overlapping after the last step.
  size_t TriggerPairCount() const;

  // For the physics components' own use.
  BulletWorld& Bullet() { return *bullet_; }

 private:
  struct PendingHit {
    uint64_t collider;
    Vector3 point, normal, direction;
  };
  void SendHits(CharacterBody& body, const std::vector<PendingHit>& hits, size_t from);

  std::unique_ptr<TriggerTracker> triggers_;
  std::unique_ptr<BulletWorld> bullet_;
  std::vector<Collider*> staleColliders_;
  std::vector<RigidBody*> staleBodies_;
  std::vector<PendingHit> hits_;
  int moveDepth_ = 0;
};

}  // namespace platform
