#pragma once
// Private to platform/physics: the Bullet side of one world's physics. It keeps a Bullet
// object for every collider on its own and one for every rigid body (the shape of the one
// centred solid collider on the body's object, or a compound of its solid colliders), follows the scene objects' placements, steps,
// writes simulated placements back, and answers ray and sweep queries.
//
// Which pairs Bullet looks at is decided here (layers, and only pairs that can matter: a
// dynamic body on one side, or a trigger with something moving). Static colliders sleep,
// so resting bodies on static ground cost next to nothing.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/BodyProxy.h"
#include "platform/physics/ColliderProxy.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;
class World;

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  // Re-applies the body's kind, mass, gravity, damping and rotation freedom. `rejoin`
  // takes it out of the world and back, so that every pair is filtered afresh.
  void ApplyBodySettings(BodyProxy& b, bool rejoin = false);

  // Brings the colliders and bodies in line with their objects (placement, shape, layer,
  // the body that carries it). Only what changed is visited: members whose object (or an
  // ancestor) moved, was reparented, changed layer or was marked for destruction, plus a
  // shape check of the colliders not resting in a sleeping body (a shape changed on a
  // sleeping body applies when it wakes or moves). Members that are no longer active and
  // enabled (destroyed later this frame) are listed in `stale` when given; without a list
  // they stay in place and are listed by the next sync that takes one.
  void Sync(std::vector<Collider*>* staleColliders, std::vector<RigidBody*>* staleBodies);
  // One solver step of `dt` seconds.
  void Step(float dt);
  // Awake dynamic bodies place their objects.
  void WriteBack();
  // The trigger pairs that overlap (shape contacts of negative distance) after the step.
  void CollectTriggerPairs(std::vector<TriggerTracker::Pair>& out) const;

  std::optional<RaycastHit> CastRay(Vector3 origin, Vector3 unitDirection, float maxDistance,
                                    uint32_t layerMask, bool hitTriggers) const;
  struct SweepHit {
    Collider* collider;
    Vector3 point, normal;  // the normal faces the swept shape
    float fraction;         // of the motion, 0..1
  };
  // Sweeps the (convex) shape of a collider of its own from `from` (its centre, world) by
  // `motion` against the solid colliders it may collide with, ignoring contacts that do
  // not oppose the motion. The shape keeps its current rotation.
  std::optional<SweepHit> Sweep(const ColliderProxy& self, Vector3 from, Vector3 motion) const;

  void SetGravity(Vector3 gravity);
  Vector3 Gravity() const { return gravity_; }
  void SetLayerCollision(int a, int b, bool collide);
  const LayerMatrix& Layers() const { return layers_; }
  size_t ColliderCount() const { return colliders_.size(); }
  size_t BodyCount() const { return bodies_.size(); }

 private:
  struct Attachment {
    BodyProxy* body = nullptr;  // part of this body's compound
    bool moving = false;
    const void* owner = nullptr;
  };
  Attachment Desired(const ColliderProxy& p) const;
  void Refresh(ColliderProxy& p, bool force);
  void RelinkSubtree(const SceneObject& root);
  void Attach(ColliderProxy& p, BodyProxy* body);
  void Detach(ColliderProxy& p);
  void Place(ColliderProxy& p);
  void RebuildCompound(BodyProxy& b);
  void WakeTouching(const btCollisionObject& object);
  void Watch(ProxyInfo& p, SceneObject& o);
  void Unwatch(ProxyInfo& p, SceneObject& o);
  void MarkChanged(const SceneObject& o);
  bool ShouldPark(const BodyProxy& b) const;
  void PlaceBody(BodyProxy& b);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<uint8_t> simulated_;  // by slot: dynamic and in the Bullet world
  World* scene_ = nullptr;  // whose watched changes we take
  std::vector<ObjectId> changes_;
  std::vector<ColliderProxy*> dirtyColliders_;
  std::vector<BodyProxy*> dirtyBodies_;
  LayerMatrix layers_;
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace platform
