#pragma once
// Gathers the live particles of a world's particle systems into a pass of a DrawList: the
// sprites a camera can see, farthest first so soft edges blend over what lies behind.
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

class FxSystem;
class Frustum;

class ParticleBatch {
 public:
  // How far a sprite may reach past its size, as a factor, once stretched along its
  // motion (the particle shader's cap, with room to spare): the culling box allows it.
  static constexpr float kReach = 2.5f;

  // Appends the pass's sprites to `out.particles` and sets the pass's particle range.
  // `fx` may be null (a world without effects): the range is then empty.
  static void Append(const FxSystem* fx, const Frustum& frustum, Vector3 forward, DrawList::Pass& pass,
                     DrawList& out);
};

}  // namespace platform
