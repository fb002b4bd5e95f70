#pragma once
// How a mesh drawer draws: the shader by name, a colour (gamma space, as authored) and an
// optional main texture. Each MeshDrawer owns its own Material value.
//
// Shaders: "Lit" (default: sun, ambient, fog), "Unlit", "Grass" (point meshes as blades),
// "GrassCut" (point meshes as short stubble). A point mesh under a non-grass shader draws
// with "Grass". A colour with alpha below 1 blends over what is behind it.
#include <memory>
#include <string>

#include "platform/core/AssetRef.h"
#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace platform {

struct Material {
  std::string shader = "Lit";
  Color color = Color::White();
  AssetRef<Texture> mainTexture;

  void SetMainTexture(std::shared_ptr<Texture> t) {
    mainTexture.value = std::move(t);
    mainTexture.name.clear();
  }
  Texture* MainTexture() const { return mainTexture.value.get(); }
  bool IsGrass() const { return shader == "Grass" || shader == "GrassCut"; }
};

}  // namespace platform
