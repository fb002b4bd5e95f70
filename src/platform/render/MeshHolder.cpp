#include "platform/render/MeshHolder.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

const std::shared_ptr<Mesh>& MeshHolder::GetMesh() {
  if (primitive.empty() || (primitive == builtPrimitive_ && size == builtSize_)) return mesh_;
  builtPrimitive_ = primitive;
  builtSize_ = size;
  if (auto kind = PrimitiveMesh::FromName(primitive)) {
    mesh_ = PrimitiveMesh::Make(*kind, size);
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
