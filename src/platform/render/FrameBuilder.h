#pragma once
// Builds a frame's DrawList from the render parts of a world: orders the enabled cameras,
// culls meshes, grass chunks, particle sprites and contact shadows against each camera, picks the grass
// thinning per chunk and gathers the lighting. Pure CPU work with no GL; reuses the list's storage, so a
// steady scene allocates nothing.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GrassLod.h"

namespace platform {

class Frustum;
class FxSystem;
class Mesh;
class SceneObject;
struct Material;
class RenderRegistry;

class FrameBuilder {
 public:
  // Longest blade (world units at length 1) the culling boxes allow for.
  static constexpr float kBladeReach = 0.9f;

  // `fx` (the world's effects system, whose particles each pass draws) may be null.
  void Build(RenderRegistry& registry, const FxSystem* fx, const GrassLodParams& lod, DrawList& out);
  void Build(RenderRegistry& registry, const FxSystem* fx, GrassQuality quality, DrawList& out) {
    Build(registry, fx, GrassLod::Params(quality), out);
  }
  // Whether the passes carry contact shadows (on until turned off; the lowest qualities
  // turn them off).
  void SetContactShadows(bool on) { contactShadows_ = on; }
  bool ContactShadows() const { return contactShadows_; }

 private:
  struct Candidate {
    float distance;
    DrawList::GrassItem item;
  };
  // A visible opaque drawer, waiting for its batch's place in the instance list.
  struct Pending {
    uint32_t batch;
    DrawList::MeshInstance instance;
  };
  // An object's local-to-world matrix, its ancestors' taken from a cache that lives for one
  // Build: a stack of pieces under one parent multiplies the parent's chain once, not once
  // a piece. The same product as SceneObject::LocalToWorld.
  Matrix4 WorldOf(const SceneObject& o);
  uint32_t BatchFor(Mesh* mesh, const Material& material, const Matrix4& model);
  void EmitBatches(DrawList& out);
  void AppendShadows(RenderRegistry& registry, const Frustum& frustum, DrawList::Pass& pass, DrawList& out);

  struct CachedMatrix {
    const SceneObject* object = nullptr;
    uint64_t build = 0;
    Matrix4 world;
  };
  std::vector<CachedMatrix> matrices_;
  uint64_t build_ = 0;
  bool contactShadows_ = true;
  std::vector<Camera*> cameras_;
  std::vector<Pending> pending_;
  std::vector<DrawList::MeshItem> batches_;
  std::vector<uint32_t> batchFill_;
  std::vector<uint32_t> table_;  // open addressing: batch index + 1, 0 empty
  std::vector<Candidate> candidates_;
  std::unordered_set<uint64_t> badMeshes_;  // serials already logged
};

}  // namespace platform
