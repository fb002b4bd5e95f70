#pragma once
// Private to platform/physics: what the pair filter, the queries and the trigger reports
// read off any Bullet object of ours (its user pointer).
#include <cstdint>

namespace platform {

struct ProxyInfo {
  enum class Kind : uint8_t { Collider, Body };
  Kind kind = Kind::Collider;
  int layer = 0;
  bool trigger = false;  // never blocks; reports overlaps
  bool moving = false;   // a rigid body or character body carries it
  bool dynamic = false;  // simulated by the solver
  // The body it moves with: pairs within one body never meet.
  const void* owner = nullptr;
  bool dirty = false;    // listed for the next sync
  bool watched = false;  // its object's changes reach us (SceneObject::AddWatch)
};

}  // namespace platform
