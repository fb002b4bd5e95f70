/*
 * Checks a pair of layer numbers at creation and applies the rule through Physics.
 */
#include "platform/physics/LayerCollision.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace platform {

void LayerCollision::Describe(Fields& f) {
  f.Field("layerA", layerA);
  f.Field("layerB", layerB);
  f.Field("collide", collide);
}

void LayerCollision::OnCreate() {
  // LayerMatrix reads outside numbers as layer 0, so without this test layerA = 32 would change
  // layer 0's pairs.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Log::Error(Owner().Path() + ": LayerCollision names a layer outside 0..31");
    return;
  }
  Physics::SetLayerCollision(layerA, layerB, collide);
}

}  // namespace platform
