#include "platform/render/MeshHolder.h"

#include <map>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

namespace {

// One mesh per primitive and size while any holder shows it: holders that show the same
// primitive then share a mesh, which is what lets the renderer draw them as one batch.
struct SharedPrimitives {
  std::map<std::tuple<int, float, float, float>, std::weak_ptr<Mesh>> meshes;
  // Holders keep the meshes they have; the next holder to ask gets a new one, which the
  // renderer uploads afresh.
  void ReleaseGraphics() { meshes.clear(); }
};

std::shared_ptr<Mesh> SharedPrimitive(PrimitiveKind kind, Vector3 size) {
  auto& cache = Runtime::Current().Get<SharedPrimitives>().meshes;
  auto key = std::make_tuple(static_cast<int>(kind), size.x, size.y, size.z);
  auto& slot = cache[key];
  if (auto mesh = slot.lock()) return mesh;
  auto mesh = PrimitiveMesh::Make(kind, size);
  slot = mesh;
  return mesh;
}

}  // namespace

const std::shared_ptr<Mesh>& MeshHolder::GetMesh() {
  if (primitive.empty() || (primitive == builtPrimitive_ && size == builtSize_)) return mesh_;
  builtPrimitive_ = primitive;
  builtSize_ = size;
  if (auto kind = PrimitiveMesh::FromName(primitive)) {
    mesh_ = SharedPrimitive(*kind, size);
  } else {
    Log::Error(Owner().Path() + ": MeshHolder: unknown primitive '" + primitive + "'");
    mesh_.reset();
  }
  return mesh_;
}

void MeshHolder::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  primitive.clear();
  builtPrimitive_.clear();
}

void MeshHolder::Describe(Fields& f) {
  f.Field("primitive", primitive);
  f.Field("size", size);
}

}  // namespace platform
