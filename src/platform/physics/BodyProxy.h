#pragma once
// Private to platform/physics: a rigid body's presence in the Bullet world; its shape is
// the compound of its parts (the solid colliders on its object), or the one part's own
// shape when it has one part at its centre.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/ProxyInfo.h"

namespace platform {

class RigidBody;
struct ColliderProxy;

struct BodyProxy : ProxyInfo {
  RigidBody* rb = nullptr;
  size_t slot = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> parts;  // compound child i is parts[i]; built even when unused
  uint64_t placement = 0;
  bool awake = false;  // at the last write-back
  // Out of the Bullet world while it has no solid part and could do nothing there (a
  // kinematic body, or one whose colliders are all off): it costs nothing until a part
  // joins, when it takes its object's placement afresh.
  bool parked = false;
};

}  // namespace platform
