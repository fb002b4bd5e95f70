#include "platform/render/GrassLod.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
struct Tier {
  float full;     // every blade up to here
  float shape0;   // five-triangle blades up to here
  float shape1;   // three-triangle blades up to here
  float farthest; // nothing beyond
};
constexpr Tier kTiers[3] = {
    {9, 0, 12, 70},     // Low: never the five-triangle blade
    {12, 9, 24, 110},   // Medium
    {22, 16, 40, 160},  // High
};
}  // namespace

float GrassLod::MaxDistance(GrassQuality quality) { return kTiers[static_cast<int>(quality)].farthest; }

GrassLodChoice GrassLod::Choose(float distance, GrassQuality quality) {
  const Tier& t = kTiers[std::clamp(static_cast<int>(quality), 0, 2)];
  GrassLodChoice c;
  float d = std::max(distance, 0.0f);
  if (d >= t.farthest) {
    c.shape = 2;
    c.keep = 0;
    return c;
  }
  c.shape = d < t.shape0 ? 0 : d < t.shape1 ? 1 : 2;
  // Blades per area falls with the square of distance, which keeps blades per screen
  // pixel about even; the floor keeps the far field from going bare.
  c.keep = d <= t.full ? 1.0f : std::max(0.02f, (t.full / d) * (t.full / d));
  c.widthScale = std::min(3.0f, 1.0f / std::sqrt(c.keep));
  return c;
}

}  // namespace platform
