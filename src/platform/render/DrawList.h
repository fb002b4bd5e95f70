#pragma once
// One frame's submission, built on the CPU (FrameBuilder) and carried out by the GL
// renderer: a pass per enabled camera, the meshes, grass chunk ranges, particle sprites and
// contact shadows each pass draws, and the lighting. Pointers stay valid for the frame that built the list
// only.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/GrassLod.h"

namespace platform {

class Mesh;
class PointCloud;
struct Material;

struct DrawList {
  // One drawn copy of a mesh. Laid out as the GPU reads it.
  struct MeshInstance {
    Matrix4 model;
    float color[4];  // linear RGBA: the material's colour
  };
  // One instanced draw: `instanceCount` copies of `mesh` from `instances`, all with the
  // shader and texture of `material` (its colour is each instance's own). Opaque items
  // gather every visible drawer of one mesh, shader and texture; a blended item is one
  // drawer (they must be ordered back to front).
  struct MeshItem {
    Mesh* mesh;
    const Material* material;
    Matrix4 model;    // the first instance's
    float viewDepth;  // for ordering blended items back to front
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 1;
  };
  // A range of one cloud's instance slots drawn with one blade shape. The shader thins the
  // range's blades by their own distance with `lod` and `densityScale` (GrassLod::Share).
  struct GrassItem {
    PointCloud* cloud;
    const Material* material;
    Matrix4 model;
    uint32_t firstSlot;
    uint32_t count;
    int shape;
    float densityScale;
    bool cutLook;
    GrassLodParams lod;
  };
  // One live particle as drawn: a camera-facing sprite. Laid out as the GPU reads it.
  struct ParticleSprite {
    Vector3 position;  // world
    float size;        // world units across
    Vector3 velocity;  // world units per second; sprites stretch along their motion
    float seed;        // 0..1, the same over the particle's whole life
    uint8_t color[4];  // gamma RGBA, as authored
  };
  // One contact shadow as drawn: a soft dark disc flat on the ground. Laid out as the GPU
  // reads it.
  struct ShadowDisc {
    Vector3 center;  // world, on the ground
    float radius;    // world units
    float alpha;     // darkness at the centre, 0..1
  };
  struct Lighting {
    Vector3 sunDirection{0, -1, 0};  // the way the light travels
    Color sun;                       // linear, intensity applied
    Color sky, horizon, ground;      // linear
    float ambient = 0.5f;
    float fogStart = 40, fogEnd = 160;
  };
  struct Pass {
    Matrix4 view, projection, viewProjection;
    Vector3 eye;
    Camera::PixelRect rect;
    bool clearSky = true;
    uint32_t opaqueBegin = 0, opaqueEnd = 0;    // into opaque
    uint32_t blendedBegin = 0, blendedEnd = 0;  // into blended
    uint32_t grassBegin = 0, grassEnd = 0;      // into grass
    uint32_t particleBegin = 0, particleEnd = 0;  // into particles, farthest first
    uint32_t shadowBegin = 0, shadowEnd = 0;      // into shadows
    Lighting lighting;  // the scene's, or the camera's own
  };
  struct Counts {
    int drawCalls = 0;  // estimated GL draws: sky, mesh batches, grass ranges, a particle and a shadow batch a pass
    int meshes = 0;     // mesh copies drawn (over all passes)
    int grassRanges = 0;
    int64_t grassInstances = 0;
    int64_t triangles = 0;
    int culledMeshes = 0;
    int culledChunks = 0;
    int64_t particles = 0;  // sprites over all passes
    int culledParticles = 0;
    int shadows = 0;  // contact shadow discs over all passes
  };

  std::vector<Pass> passes;
  std::vector<MeshItem> opaque, blended;
  std::vector<MeshInstance> instances;  // of both lists, each item's run back to back
  std::vector<GrassItem> grass;
  std::vector<ParticleSprite> particles;
  std::vector<ShadowDisc> shadows;
  std::vector<PointCloud*> clouds;  // each cloud drawn this frame, once
  Lighting lighting;  // the scene's
  Counts counts;

  void Clear() {
    passes.clear();
    opaque.clear();
    blended.clear();
    instances.clear();
    grass.clear();
    clouds.clear();
    particles.clear();
    shadows.clear();
    counts = {};
  }
};

}  // namespace platform
