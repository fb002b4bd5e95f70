#pragma once
// Draws the mesh of the MeshHolder on its object with its own Material. Point meshes draw
// as grass (see Material for the shader names).
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class MeshHolder;

class MeshDrawer : public Component {
 public:
  Material material;

  Material& GetMaterial() { return material; }
  // The holder on the same object, or null.
  MeshHolder* Holder() const;

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
