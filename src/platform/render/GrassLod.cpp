#include "platform/render/GrassLod.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr GrassLodParams kTiers[3] = {
    {3, 9, 9, 0, 12, 70},       // Low: never the five-triangle blade
    {3, 12, 12, 9, 24, 110},   // Medium
    {3, 22, 22, 16, 40, 160},  // High
};
// The automatic steps: the near field (every blade, five triangles, to 16 units and more;
// the vehicle is about 10 from the eye) stays; the far field thins sooner and ends nearer.
constexpr GrassLodParams kAuto[GrassLod::kAutoSteps] = {
    {3, 22, 22, 16, 40, 160}, {3, 22, 18, 16, 34, 140}, {3, 20, 15, 16, 28, 120},
    {3, 18, 12, 16, 24, 100}, {3, 17, 10, 16, 22, 85},  {3, 16, 8, 16, 20, 70},
};
// Below this share the far field would go bare.
constexpr float kFloor = 0.02f;
}  // namespace

GrassLodParams GrassLod::Params(GrassQuality quality) { return kTiers[std::clamp(static_cast<int>(quality), 0, 2)]; }

GrassLodParams GrassLod::AutoParams(int step) { return kAuto[std::clamp(step, 0, kAutoSteps - 1)]; }

float GrassLod::Share(float distance, const GrassLodParams& p, float densityScale, float vehicleDistance) {
  float d = std::max(distance, 0.0f);
  if (d >= p.farthest) return 0;
  // Of the reference field: every blade near, then the square falloff.
  float nearShare = d <= p.nearFull ? 1.0f : std::clamp((1.4f * p.nearFull - d) / (0.4f * p.nearFull), 0.0f, 1.0f);
  float f = std::min(1.0f, p.falloff / d);
  float share = std::max(nearShare, std::max(kFloor, f * f));
  // A thicker field: all of its blades close by, the reference's share of them beyond.
  float scale = std::clamp(densityScale, 0.0f, 1.0f);
  float v = std::max(vehicleDistance, 0.0f);
  float close = v <= p.closeFull ? 1.0f : std::clamp((1.3f * p.closeFull - v) / (0.3f * p.closeFull), 0.0f, 1.0f);
  return close >= 1.0f ? share : std::min(1.0f, share * (scale + (1.0f - scale) * close));
}

float GrassLod::WidthScale(float share) { return share <= 0 ? 3.0f : std::min(3.0f, 1.0f / std::sqrt(share)); }

GrassLodChoice GrassLod::Choose(float distance, const GrassLodParams& p, float densityScale, float vehicleDistance) {
  GrassLodChoice c;
  float d = std::max(distance, 0.0f);
  c.shape = d < p.shape0 ? 0 : d < p.shape1 ? 1 : 2;
  c.keep = Share(d, p, densityScale, vehicleDistance);
  c.widthScale = WidthScale(Share(d, p));
  return c;
}

uint32_t GrassLod::PrefixFor(float share, uint32_t partSlots, uint32_t chunkSlots) {
  if (share <= 0 || partSlots == 0) return 0;
  if (share >= 1) return partSlots;
  // A rank is quantised to 1/255 of the chunk's arranged part, which is at most the
  // chunk: one quantum and one slot of slack cover the rounding.
  double n = std::ceil(static_cast<double>(share) * chunkSlots) + chunkSlots / 255.0 + 1.0;
  return static_cast<uint32_t>(std::min<double>(partSlots, n));
}

}  // namespace platform
