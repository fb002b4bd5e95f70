#pragma once
// Private to platform/physics: a collider's presence in the Bullet world. A collider is
// either an object of its own (static, or kinematic when a body carries it) or a part of
// the compound shape of the rigid body on its object.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/ProxyInfo.h"

namespace platform {

class Collider;
struct BodyProxy;

struct ColliderProxy : ProxyInfo {
  Collider* collider = nullptr;
  bool character = false;  // a CharacterBody: its own body, never a trigger
  size_t slot = 0;  // index in the world's list
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> object;  // when on its own
  BodyProxy* body = nullptr;             // when a part of a body
  // What the Bullet side was built from, to notice changes cheaply.
  ColliderShape built;
  Vector3 scale, offset;  // offset: the centre in the object's rotated frame, scaled
  uint64_t lineage = 0, placement = 0;
  bool relink = false;  // re-decide where it belongs at the next sync
};

}  // namespace platform
