#pragma once
// Meshes made in code, so that scenes need no model files. Each fills the box of `size`
// (full extents) centred on the origin; a plane lies flat at y = 0 and faces up.
// Every primitive has normals and uv0; the curved ones have 24 segments around.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

namespace platform {

enum class PrimitiveKind { Box, Cylinder, Sphere, Capsule, Plane, Cone };

class PrimitiveMesh {
 public:
  // "box", "cylinder", "sphere", "capsule", "plane", "cone"; none for other names.
  static std::optional<PrimitiveKind> FromName(std::string_view name);
  static std::shared_ptr<Mesh> Make(PrimitiveKind kind, Vector3 size);
};

}  // namespace platform
