#pragma once
// A scene's rule that two layers do (or do not) meet in the physics world, applied when
// the scene is created. Lets a scene keep pairs that never matter (resting loot against
// the grass fields' trigger volumes) out of the collision work.
#include "platform/core/Component.h"

namespace platform {

class LayerCollision : public Component {
 public:
  int layerA = 0;
  int layerB = 0;
  bool collide = true;

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
};

}  // namespace platform
