#pragma once
// Holds the mesh of its object (shared: several holders may show one mesh). Scene files
// give either nothing (code sets the mesh) or a primitive by name with its size:
// "primitive": "box", "size": [2, 1, 2]. The primitive is built at creation and again
// whenever its name or size changes (the inspector edits them live). Holders of the same
// primitive and size share one mesh: change a primitive's mesh through SetMesh with a
// copy of one's own, never in place.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshHolder : public Component {
 public:
  // "box", "cylinder", "sphere", "capsule", "plane", "cone", or empty.
  std::string primitive;
  Vector3 size = Vector3::One();

  // The mesh shown; null when none is set. An unknown primitive name is logged once.
  const std::shared_ptr<Mesh>& GetMesh();
  // Replaces the mesh (null allowed) and forgets the primitive, so it is not rebuilt.
  void SetMesh(std::shared_ptr<Mesh> mesh);

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override { GetMesh(); }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::string builtPrimitive_;
  Vector3 builtSize_;
};

}  // namespace platform
