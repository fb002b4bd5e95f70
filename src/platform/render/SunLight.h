#pragma once
// The scene's directional light: it shines along its object's forward axis. The first
// enabled one lights the scene; without one a default sun from above and behind is used.
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class SunLight : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};  // gamma space, as authored
  float intensity = 1.0f;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
