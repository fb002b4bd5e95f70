#pragma once
// Sky, ambient light and fog of the scene (the first enabled one counts; without one the
// defaults below apply). Colours are gamma space, as authored. The sky is a gradient from
// `horizonColor` to `skyColor`; ambient light blends `skyColor` from above and
// `groundColor` from below; fog fades to `horizonColor` between fogStart and fogEnd.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class Atmosphere : public Component {
 public:
  Color skyColor{0.36f, 0.60f, 0.92f, 1};
  Color horizonColor{0.80f, 0.88f, 0.96f, 1};
  Color groundColor{0.42f, 0.40f, 0.30f, 1};
  float ambientIntensity = 0.55f;
  float fogStart = 40.0f;
  float fogEnd = 160.0f;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
