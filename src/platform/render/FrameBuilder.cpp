/*
 * Turns the registry's cameras, drawers, lights and contact shadows into a DrawList of flat
 * arrays, which a pass addresses by begin and end indices. Build settles the scene's lighting and
 * the camera order once, then walks the drawers again for every camera. Point meshes become grass
 * items at once, transparent meshes go to the blended list, and opaque ones wait in pending_ until
 * EmitBatches groups them, so a pass's end indices are read only after that call. The scratch
 * vectors keep their memory between frames, and build_ tells this frame's cached matrices from
 * older ones.
 */
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/Frustum.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/ParticleBatch.h"
#include "platform/render/PointCloud.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Shader.h"
#include "platform/render/SunLight.h"

namespace platform {

namespace {

// An unattached Atmosphere holds the defaults (made once a run: components are not free,
// and as an object it belongs to the Runtime's handle table).
struct DefaultAtmosphere {
  Atmosphere atmosphere;
};

// Converts to linear before scaling, because a brightness factor applied to a gamma-encoded colour
// would not scale the light evenly. Alpha is fixed at 1.
Color LinearTimes(Color gamma, float s) {
  Color c = gamma.Linear();
  return {c.r * s, c.g * s, c.b * s, 1};
}

void UseAtmosphere(const Atmosphere& a, DrawList::Lighting& l) {
  l.sky = a.skyColor.Linear();
  l.horizon = a.horizonColor.Linear();
  l.ground = a.groundColor.Linear();
  l.ambient = a.ambientIntensity;
  l.fogStart = a.fogStart;
  // Keeps the fog range at least about 0.01 wide, so that end minus start stays positive: a start
  // of 50 with an end of 20 gives an end of 50.01.
  l.fogEnd = std::max(a.fogEnd, a.fogStart + 0.01f);
}

void UseSun(const SunLight& s, DrawList::Lighting& l) {
  Vector3 d = s.Owner().Forward().Normalized();
  // A zero forward vector leaves the direction already in l, so callers fill that first:
  // GatherLighting with a built-in direction, LightingOf with the scene's.
  if (d != Vector3::Zero()) l.sunDirection = d;
  l.sun = LinearTimes(s.color, std::max(0.0f, s.intensity));
}

// The first active atmosphere and the first active sun in registry order win, and later ones have
// no effect. Where none is active, the default atmosphere or the built-in sun below stays.
void GatherLighting(RenderRegistry& registry, DrawList::Lighting& l) {
  const Atmosphere* a = &Runtime::Current().Get<DefaultAtmosphere>().atmosphere;
  for (Atmosphere* candidate : registry.Atmospheres())
    if (candidate->IsActiveAndEnabled()) {
      a = candidate;
      break;
    }
  UseAtmosphere(*a, l);

  l.sunDirection = Vector3{0.35f, -0.8f, 0.5f}.Normalized();
  l.sun = LinearTimes({1.0f, 0.96f, 0.88f, 1}, 1.0f);
  for (SunLight* s : registry.Lights())
    if (s->IsActiveAndEnabled()) {
      UseSun(*s, l);
      break;
    }
}

// A camera with a light of its own takes what that object holds; the rest stays the scene's.
DrawList::Lighting LightingOf(const Camera& cam, const DrawList::Lighting& scene) {
  // Works on a copy, so one camera's override does not leak into the passes built after it. The
  // object may carry just one of the two components.
  DrawList::Lighting l = scene;
  if (!cam.lighting) return l;
  if (const auto* a = cam.lighting->Get<Atmosphere>()) UseAtmosphere(*a, l);
  if (const auto* s = cam.lighting->Get<SunLight>()) UseSun(*s, l);
  return l;
}

// The slot range of a chunk that a subset covers.
void SubsetRange(const PointCloud::Chunk& c, PointSubset subset, uint32_t& first, uint32_t& count) {
  // Relies on a chunk keeping its uncut blades in front of its cut ones. With first 100, count 40
  // and uncut 30, Uncut covers slots 100 to 129 and Cut starts at 130 with 10 slots.
  switch (subset) {
    case PointSubset::All: first = c.first; count = c.count; return;
    case PointSubset::Uncut: first = c.first; count = c.uncut; return;
    case PointSubset::Cut: first = c.first + c.uncut; count = c.count - c.uncut; return;
  }
}

// Spreads a pointer's bits over the whole word. Callers keep just the low bits as a table index,
// and those are nearly constant in aligned addresses, so unmixed keys would crowd into few slots.
uint64_t MixBits(uint64_t x) {
  x ^= x >> 31;
  x *= 0x7fb5d329728ea185ull;
  x ^= x >> 27;
  x *= 0x81dadef4bc2dd44dull;
  return x ^ (x >> 33);
}

// The colour travels with the instance, which is why BatchFor can leave it out of its key and let
// differently tinted drawers share a draw.
DrawList::MeshInstance InstanceOf(const Matrix4& model, const Material& material) {
  DrawList::MeshInstance i;
  i.model = model;
  Color c = material.color.Linear();
  i.color[0] = c.r;
  i.color[1] = c.g;
  i.color[2] = c.b;
  i.color[3] = c.a;
  return i;
}

}  // namespace

Matrix4 FrameBuilder::WorldOf(const SceneObject& o) {
  constexpr size_t kSlots = 4096;
  // Sized on the first call and not resized afterwards, so the slot references held across the
  // recursion below stay valid. The count is a power of two because the index is taken with a
  // mask.
  if (matrices_.size() != kSlots) matrices_.assign(kSlots, {});
  Matrix4 local = Matrix4::TRS(o.LocalPosition(), o.LocalRotation(), o.LocalScale());
  const SceneObject* parent = o.Parent();
  if (!parent) return local;
  CachedMatrix& slot = matrices_[MixBits(reinterpret_cast<uintptr_t>(parent)) & (kSlots - 1)];
  if (slot.object != parent || slot.build != build_) {
    Matrix4 world = WorldOf(*parent);  // may reuse this slot on the way up
    // Stored after the recursion, so if an ancestor hashed to the same slot, the parent's entry is
    // the one that remains. The product uses the local copy and does not depend on who owns the
    // slot.
    CachedMatrix& again = matrices_[MixBits(reinterpret_cast<uintptr_t>(parent)) & (kSlots - 1)];
    again = {parent, build_, world};
    return world * local;
  }
  return slot.world * local;
}

// Finds or opens the batch for a mesh, main texture and shader, by linear probing from the key's
// hash. A new batch keeps a pointer to the first drawer's material, so that material must outlive
// the DrawList's use.
uint32_t FrameBuilder::BatchFor(Mesh* mesh, const Material& material, const Matrix4& model) {
  // Keeps the table at most half full, so a probe is sure to meet an empty slot and end. A table
  // of 64 grows to 256 when 32 batches exist and another lookup arrives; multiplying by four keeps
  // the size a power of two for the mask.
  if (table_.size() < 2 * (batches_.size() + 1)) {
    // Grow and re-file what is there (rare: the table keeps its size across frames).
    table_.assign(std::max<size_t>(64, table_.size() * 4), 0);
    for (uint32_t b = 0; b < batches_.size(); ++b) {
      const auto& k = batches_[b];
      // Must stay the same formula as the one used for the lookup below, or re-filed batches would
      // not be found and would be opened twice.
      uint64_t h = MixBits(reinterpret_cast<uintptr_t>(k.mesh) ^ (reinterpret_cast<uintptr_t>(k.material->MainTexture()) * 31) ^
                           std::hash<std::string>{}(k.material->shader));
      size_t mask = table_.size() - 1;
      for (size_t i = h & mask;; i = (i + 1) & mask)
        if (table_[i] == 0) {
          table_[i] = b + 1;
          break;
        }
    }
  }
  const Texture* texture = material.MainTexture();
  uint64_t h = MixBits(reinterpret_cast<uintptr_t>(mesh) ^ (reinterpret_cast<uintptr_t>(texture) * 31) ^
                       std::hash<std::string>{}(material.shader));
  size_t mask = table_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    uint32_t entry = table_[i];
    if (entry == 0) {
      table_[i] = static_cast<uint32_t>(batches_.size()) + 1;
      batches_.push_back({mesh, &material, model, 0, 0, 0});
      return static_cast<uint32_t>(batches_.size()) - 1;
    }
    const DrawList::MeshItem& b = batches_[entry - 1];
    // The hash merely chooses where probing starts, so the full key is compared here; different
    // keys may sit next to each other.
    if (b.mesh == mesh && b.material->MainTexture() == texture && b.material->shader == material.shader)
      return entry - 1;
  }
}

void FrameBuilder::EmitBatches(DrawList& out) {
  // Counting sort by batch: each batch's instances back to back, in drawer order.
  for (const Pending& p : pending_) ++batches_[p.batch].instanceCount;
  batchFill_.assign(batches_.size(), 0);
  uint32_t next = static_cast<uint32_t>(out.instances.size());
  for (size_t b = 0; b < batches_.size(); ++b) {
    // Ranges start behind what the list already holds. With 10 instances present and batches of 3
    // and 2, the first begins at 10, the second at 13, and the list grows to 15.
    batches_[b].firstInstance = next;
    batchFill_[b] = next;
    next += batches_[b].instanceCount;
  }
  out.instances.resize(next);
  // batchFill_ is a write cursor per batch: it starts at the batch's first slot and moves on with
  // every instance placed.
  for (const Pending& p : pending_) out.instances[batchFill_[p.batch]++] = p.instance;
  for (const auto& b : batches_) out.opaque.push_back(b);
  out.counts.meshes += static_cast<int>(pending_.size());
  pending_.clear();
  batches_.clear();
  // Batch indices are void once batches_ is cleared, so the next camera must find an empty table.
  // Filling it with zeros keeps its size.
  std::fill(table_.begin(), table_.end(), 0u);
}

void FrameBuilder::AppendShadows(RenderRegistry& registry, const Frustum& frustum, DrawList::Pass& pass,
                                 DrawList& out) {
  // Set even when shadows are off, so that the pass then gets an empty range instead of a stale
  // one.
  pass.shadowBegin = static_cast<uint32_t>(out.shadows.size());
  if (contactShadows_)
    for (ContactShadow* s : registry.Shadows()) {
      if (!s->IsActiveAndEnabled()) continue;
      // Through the build's cache of parents' matrices: a bag of pieces shares one chain.
      const Matrix4 world = WorldOf(s->Owner());
      Vector3 p{world.m[3][0], world.m[3][1], world.m[3][2]};
      float radius = 0, alpha = 0;
      if (!s->Disc(p.y, radius, alpha)) continue;
      Vector3 center{p.x, s->groundY + ContactShadow::kLift, p.z};
      // The box lies at the disc's height, not the owner's: an object can be out of view while its
      // shadow on the ground is visible.
      if (!frustum.Intersects(Bounds{center, {2 * radius, 0.02f, 2 * radius}})) continue;
      out.shadows.push_back({center, radius, alpha});
    }
  pass.shadowEnd = static_cast<uint32_t>(out.shadows.size());
  out.counts.shadows += static_cast<int>(pass.shadowEnd - pass.shadowBegin);
}

void FrameBuilder::Build(RenderRegistry& registry, const FxSystem* fx, const GrassLodParams& lod, DrawList& out) {
  out.Clear();
  // Outdates every cached matrix at once, without clearing the 4096 slots. It has to happen before
  // the first WorldOf of the frame.
  ++build_;
  GatherLighting(registry, out.lighting);

  cameras_.clear();
  for (Camera* c : registry.Cameras())
    if (c->IsActiveAndEnabled()) cameras_.push_back(c);
  // Insertion sort: stable like std::stable_sort, without its scratch allocation.
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);

  // Where thick grass keeps every blade: round the cutting volume, as the grass shader
  // reads it (nowhere when it is not set).
  const Vector4 moving = Shader::HasGlobal("_PositionMoving") ? Shader::GetGlobalVector("_PositionMoving")
                                                               : Vector4(0, -1e5f, 0, 0);
  const Vector3 vehicle{moving.x, moving.y, moving.z};

  for (Camera* cam : cameras_) {
    DrawList::Pass pass;
    pass.view = cam->ViewMatrix();
    pass.projection = cam->ProjectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.eye = cam->Owner().Position();
    pass.rect = cam->GetPixelRect();
    pass.clearSky = cam->clearSky;
    pass.lighting = LightingOf(*cam, out.lighting);
    pass.opaqueBegin = static_cast<uint32_t>(out.opaque.size());
    pass.blendedBegin = static_cast<uint32_t>(out.blended.size());
    pass.grassBegin = static_cast<uint32_t>(out.grass.size());
    Frustum frustum = Frustum::FromViewProjection(pass.viewProjection);
    Vector3 forward = cam->Owner().Forward();

    for (MeshDrawer* drawer : registry.Drawers()) {
      MeshHolder* holder = drawer->Holder();
      if (!holder) continue;
      Mesh* mesh = holder->GetMesh().get();
      if (!mesh) continue;
      Matrix4 model = WorldOf(drawer->Owner());

      if (mesh->Topology() == MeshTopology::Points) {
        PointCloud* cloud = mesh->PointsForDrawing().get();
        if (!cloud || cloud->Count() == 0) continue;
        cloud->EnsureLayout();
        // A cloud is listed once however many drawers or cameras use it. This comes before
        // culling, so any cloud with a grass item is sure to be in the list the renderer uploads
        // from.
        if (std::find(out.clouds.begin(), out.clouds.end(), cloud) == out.clouds.end()) out.clouds.push_back(cloud);
        PointSubset subset = mesh->IsPointView() ? mesh->ViewedSubset() : PointSubset::All;
        bool cutLook = drawer->material.shader == "GrassCut";
        // Blades per square unit of the field as placed: thicker fields thin further far away.
        Bounds placed = cloud->LocalBounds().Transformed(model);
        // Extents are half sizes, so four times their product is the full ground area: 10 by 5
        // gives 200. The floor keeps a field without width or depth from yielding a scale of zero.
        float area = std::max(4.0f * placed.extents.x * placed.extents.z, 1e-3f);
        float densityScale = std::min(1.0f, GrassLod::kReferenceDensity * area / static_cast<float>(cloud->Count()));
        candidates_.clear();
        for (const PointCloud::Chunk& chunk : cloud->Chunks()) {
          uint32_t first = 0, count = 0;
          SubsetRange(chunk, subset, first, count);
          if (count == 0) continue;
          Bounds local = chunk.bounds;
          // Chunk boxes hold the blades' roots, so they are widened by the blade reach before
          // culling; otherwise grass would vanish at the screen's edge while its tips still show.
          // Widening in local space lets the model's scale apply to the reach too.
          local.extents += Vector3{kBladeReach, kBladeReach * 1.5f, kBladeReach};
          Bounds world = local.Transformed(model);
          if (!frustum.Intersects(world)) {
            ++out.counts.culledChunks;
            continue;
          }
          // Thinning goes by the blades' roots (as the shader's does), so by the chunk's own box.
          Bounds roots = chunk.bounds.Transformed(model);
          float distance = std::sqrt(roots.SqrDistance(pass.eye));
          // The vehicle matters just for fields dense enough to be thinned further; for others a
          // huge distance stands in and saves the square root.
          float vehicleDistance = densityScale < 1.0f ? std::sqrt(roots.SqrDistance(vehicle)) : 1e9f;
          GrassLodChoice choice = GrassLod::Choose(distance, lod, densityScale, vehicleDistance);
          // The whole view when it mixes both parts: their ranks are each part's own. (Blades
          // cut after the arrangement join the front of the cut part with the ranks they had
          // uncut, so far stubble is thinned a little more than the share says; it stays
          // stable as the camera moves.)
          uint32_t n = subset == PointSubset::All && chunk.uncut != chunk.count && choice.keep > 0
                           ? count
                           : GrassLod::PrefixFor(choice.keep, count, chunk.count);
          if (n == 0) {
            ++out.counts.culledChunks;
            continue;
          }
          int shape = cutLook ? std::max(choice.shape, 1) : choice.shape;
          DrawList::GrassItem item{cloud, &drawer->material, model, first, n, shape, densityScale, cutLook, lod};
          // Whole neighbouring chunks that sit back to back in the buffer go as one draw.
          if (!candidates_.empty()) {
            auto& prev = candidates_.back().item;
            // A thinned predecessor ends short of this chunk's first slot and so fails the test.
            // Ranges 0 to 99 and 100 to 179 merge into one of 180, but if the first keeps 60
            // blades, 60 does not equal 100 and both stay separate.
            if (prev.shape == shape && prev.firstSlot + prev.count == first && n == count) {
              prev.count += n;
              candidates_.back().distance = std::min(candidates_.back().distance, distance);
              continue;
            }
          }
          candidates_.push_back({distance, item});
        }
        // Near first: hidden blades behind them then fail the depth test early.
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        for (const Candidate& c : candidates_) {
          out.grass.push_back(c.item);
          out.counts.grassInstances += c.item.count;
          out.counts.triangles += static_cast<int64_t>(c.item.count) * GrassLod::Triangles(c.item.shape);
        }
        continue;
      }

      const char* why = nullptr;
      if (!mesh->Validate(&why)) {
        // The insert succeeds once per serial, so a broken mesh is logged the first time and
        // skipped silently in later frames.
        if (badMeshes_.insert(mesh->Serial()).second)
          Log::Error(drawer->Owner().Path() + ": mesh not drawn: " + why);
        continue;
      }
      if (mesh->VertexCount() == 0) continue;
      Bounds world = mesh->GetBounds().Transformed(model);
      if (!frustum.Intersects(world)) {
        ++out.counts.culledMeshes;
        continue;
      }
      if (drawer->material.color.a < 1.0f) {
        // Takes its instance slot immediately. EmitBatches appends the opaque instances behind it
        // later, so this index remains right.
        DrawList::MeshItem item{mesh, &drawer->material, model, Vector3::Dot(world.center - pass.eye, forward),
                                static_cast<uint32_t>(out.instances.size()), 1};
        out.instances.push_back(InstanceOf(model, drawer->material));
        out.blended.push_back(item);
        ++out.counts.meshes;
      } else {
        pending_.push_back({BatchFor(mesh, drawer->material, model), InstanceOf(model, drawer->material)});
      }
      size_t indices = mesh->Indices().empty() ? mesh->Vertices().size() : mesh->Indices().size();
      out.counts.triangles += static_cast<int64_t>(indices / 3);
    }
    EmitBatches(out);
    pass.opaqueEnd = static_cast<uint32_t>(out.opaque.size());
    pass.blendedEnd = static_cast<uint32_t>(out.blended.size());
    pass.grassEnd = static_cast<uint32_t>(out.grass.size());
    // Farthest first, as blending needs. The sort starts at this pass's begin, because earlier
    // passes own the items before it.
    std::sort(out.blended.begin() + pass.blendedBegin, out.blended.end(),
              [](const DrawList::MeshItem& a, const DrawList::MeshItem& b) { return a.viewDepth > b.viewDepth; });
    AppendShadows(registry, frustum, pass, out);
    ParticleBatch::Append(fx, frustum, forward, pass, out);
    out.passes.push_back(pass);
  }

  out.counts.grassRanges = static_cast<int>(out.grass.size());
  int skies = 0, particleBatches = 0, shadowBatches = 0;
  for (const auto& p : out.passes) {
    skies += p.clearSky ? 1 : 0;
    particleBatches += p.particleEnd > p.particleBegin ? 1 : 0;
    shadowBatches += p.shadowEnd > p.shadowBegin ? 1 : 0;
  }
  // Skies, and each pass's particles and shadows, cost one call apiece; every opaque batch,
  // blended item and grass range costs one of its own.
  out.counts.drawCalls = skies + static_cast<int>(out.opaque.size() + out.blended.size()) + out.counts.grassRanges +
                        particleBatches + shadowBatches;
}

}  // namespace platform
