/*
 * Keeps the drawer listed in its world's render registry between enable and disable, and finds the
 * mesh holder on the same object.
 */
#include "platform/render/MeshDrawer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

MeshHolder* MeshDrawer::Holder() const { return Get<MeshHolder>(); }

void MeshDrawer::Describe(Fields& f) {
  f.Field("shader", material.shader);
  f.Field("color", material.color);
  f.Field("mainTexture", material.mainTexture);
}

void MeshDrawer::OnEnable() {
  // With no registry for the world, the drawer is simply not listed.
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Add(this);
}

void MeshDrawer::OnDisable() {
  if (auto* r = RenderRegistry::Of(GetWorld())) r->Remove(this);
}

}  // namespace platform
