#pragma once
// How grass is thinned with distance: near chunks draw every blade with five triangles,
// farther ones fewer and simpler blades (made wider so the field still looks full), the
// farthest none. The quality setting moves the distances.
#include <cstdint>

namespace platform {

enum class GrassQuality { Low = 0, Medium = 1, High = 2 };

struct GrassLodChoice {
  int shape = 0;           // 0: five triangles, 1: three, 2: one
  float keep = 1;          // share of the chunk's blades drawn, 0..1
  float widthScale = 1;    // blades widen as they thin
};

class GrassLod {
 public:
  // For a chunk whose nearest point is `distance` away from the eye.
  static GrassLodChoice Choose(float distance, GrassQuality quality);
  // Triangles of one blade of a shape.
  static int Triangles(int shape) { return shape == 0 ? 5 : shape == 1 ? 3 : 1; }
  // Beyond this no blade is drawn.
  static float MaxDistance(GrassQuality quality);
};

}  // namespace platform
