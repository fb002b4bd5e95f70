#pragma once
// Scene-wide physics calls on the current world: ray casts, the layer collision matrix
// and gravity. Without a current world (or one without physics) a cast finds nothing and
// the settings read as their defaults.
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Physics {
 public:
  static constexpr uint32_t kAllLayers = 0xffffffffu;
  // Casts are cut at 100 km, which is as good as unlimited.
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  // Triggers are hit by default, like solid colliders.
  enum class Triggers { Hit, Ignore };

  // The nearest collider on a layer of `layerMask` that the ray from `origin` along
  // `direction` (any length but zero) meets within `maxDistance`. A ray that starts inside
  // a collider does not hit that collider. Sees placements as they are at the call.
  static std::optional<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance = kUnlimited,
                                           uint32_t layerMask = kAllLayers, Triggers triggers = Triggers::Hit);

  // Whether colliders on layers a and b meet (blocking, pushing, trigger reports); every
  // pair does by default. Per world: a new world starts with all pairs on.
  static void SetLayerCollision(int a, int b, bool collide);
  static bool LayersCollide(int a, int b);

  // (0, -9.81, 0) by default.
  static void SetGravity(Vector3 gravity);
  static Vector3 Gravity();
};

}  // namespace platform
