#pragma once
// How grass is thinned with distance. Near the eye every blade is drawn; beyond, the share
// of blades kept falls with the square of the distance (about even blades per screen
// pixel), and the survivors widen so the field still looks full; the farthest grass is
// not drawn. A field planted thicker than the reference density keeps all its blades
// round the vehicle only (`closeFull` from the cutting volume, "_PositionMoving") and is
// thinned to the reference density beyond, so a field four times as thick does not cost
// four times as much.
//
// The thinning is per blade and stable: every blade carries a fixed rank in 0..1 (the
// grass cloud assigns it) and is drawn while its rank is below the keep share at its own
// distance (GrassShare), so a blade appears or goes at one distance only, however the
// camera moves. The CPU side draws, per chunk, the prefix of slots that can hold such
// blades (the share at the chunk's nearest point); the grass shader tests each blade. The
// shader's copy of GrassShare is in assets/shaders/grass.vert.
#include <cstdint>

namespace platform {

enum class GrassQuality { Low = 0, Medium = 1, High = 2 };

// The distances of one setting, in world units from the eye.
struct GrassLodParams {
  float closeFull = 3;  // every blade of a thick field this near the vehicle (fading by 1.3x this)
  float nearFull = 22;   // every blade up to here (fading to the far share by 1.4x this)
  float falloff = 22;    // the far share is (falloff / distance)^2, at most 1
  float shape0 = 16;     // five-triangle blades up to here
  float shape1 = 40;     // three-triangle blades up to here, one triangle beyond
  float farthest = 160;  // nothing beyond
};

struct GrassLodChoice {
  int shape = 0;           // 0: five triangles, 1: three, 2: one
  float keep = 1;          // share of the chunk's blades drawn, 0..1
  float widthScale = 1;    // blades widen as they thin
};

class GrassLod {
 public:
  // Blades per square unit that the far field is thinned towards (a 10 x 10 per unit grid).
  static constexpr float kReferenceDensity = 100;
  // Steps of the automatic setting, 0 the richest. Every step keeps the near field as
  // High has it; later steps pull the far field in.
  static constexpr int kAutoSteps = 6;

  static GrassLodParams Params(GrassQuality quality);
  static GrassLodParams AutoParams(int step);

  // Share of a field's blades drawn at `distance` from the eye and `vehicleDistance` from
  // the vehicle, 0..1. `densityScale` is min(1, kReferenceDensity / the field's blades per
  // square unit).
  static float Share(float distance, const GrassLodParams& p, float densityScale = 1, float vehicleDistance = 1e9f);
  // Width factor of the survivors at a share of a reference field, 1..3 (a thick field
  // thinned down to the reference density is not widened for that).
  static float WidthScale(float share);
  // For a chunk whose nearest point is `distance` away from the eye.
  static GrassLodChoice Choose(float distance, const GrassLodParams& p, float densityScale = 1,
                               float vehicleDistance = 1e9f);
  static GrassLodChoice Choose(float distance, GrassQuality quality) { return Choose(distance, Params(quality)); }
  // Slots of a part of `partSlots` (its chunk had `chunkSlots` when it was arranged) to
  // draw so that every blade whose rank is below `share` is among them.
  static uint32_t PrefixFor(float share, uint32_t partSlots, uint32_t chunkSlots);
  // Triangles of one blade of a shape.
  static int Triangles(int shape) { return shape == 0 ? 5 : shape == 1 ? 3 : 1; }
  // Beyond this no blade is drawn.
  static float MaxDistance(GrassQuality quality) { return Params(quality).farthest; }
};

}  // namespace platform
