#pragma once
// A soft dark disc on the ground under its object, so that what stands, lies or hops on
// the field reads as touching it. The disc lies on the level's ground plane (`groundY`,
// world units; drawn kLift above it) straight below the object's position; an object `height` above that plane
// casts a smaller, fainter disc, gone at `fadeHeight`. Drawn by the renderer only: it has
// no part in the simulation.
#include "platform/core/Component.h"

namespace platform {

class ContactShadow : public Component {
 public:
  float radius = 0.5f;      // world units, for an object on the ground
  float strength = 0.45f;   // darkness at the centre, 0..1
  float groundY = 0;        // the ground plane the disc lies on
  float fadeHeight = 3;     // world units above the ground where the disc is gone

  // How far above its ground plane a disc is drawn: over the tips of cut stubble, which
  // would otherwise hide most of the shade on a mown field.
  static constexpr float kLift = 0.1f;

  // The disc for an object at world height `y`: false when there is none. At `fadeHeight`
  // the disc has half its radius and no darkness left.
  bool Disc(float y, float& outRadius, float& outAlpha) const;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
