#pragma once
// What a character body ran into during one Move, as reported to the behaviours of the
// body's object through Behaviour::OnBodyHit. Valid during that call only: keep a
// Ref<Collider> to hold on to the collider.
#include "platform/core/Vector3.h"

namespace platform {

class Collider;
class CharacterBody;

struct BodyHit {
  Collider* collider = nullptr;  // never null during the report
  CharacterBody* body = nullptr;  // the body that moved
  Vector3 point;                  // contact point, world space
  Vector3 normal;                 // surface normal at the contact, facing the body
  Vector3 moveDirection;          // unit direction of the sweep that hit
};

}  // namespace platform
