#include "platform/render/RenderModule.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Runtime.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/ContactShadow.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/DemoGrass.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SunLight.h"
#include "platform/render/Texture.h"
#include "platform/scene/AssetRegistry.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

namespace {
// Textures by name while any material shows them.
struct NamedTextures {
  std::unordered_map<std::string, std::weak_ptr<Texture>> byName;
  // Materials keep the textures they hold; the next lookup makes a new one, which the
  // renderer uploads afresh.
  void ReleaseGraphics() { byName.clear(); }
};
}  // namespace

void RenderModule::Install(World& world) {
  world.AddSystem(std::make_unique<RenderSystem>(world));
}

void RenderModule::Register() {
  ComponentRegistry::Register<MeshHolder>("MeshHolder");
  ComponentRegistry::Register<MeshDrawer>("MeshDrawer");
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SunLight>("SunLight");
  ComponentRegistry::Register<Atmosphere>("Atmosphere");
  ComponentRegistry::Register<ContactShadow>("ContactShadow");
  ComponentRegistry::Register<DemoGrass>("DemoGrass");
  // Textures by name: one made in code ("white", "checker", "noise"...), else the PNG
  // assets/textures/NAME.png. Each name loads once.
  AssetRegistry::SetResolver<Texture>(
      "texture", [](const std::string& name) -> Result<std::shared_ptr<Texture>> {
        auto& cache = Runtime::Current().Get<NamedTextures>().byName;
        if (auto t = cache[name].lock()) return t;
        auto t = Texture::Generated(name);
        if (!t) {
          std::string file = name.ends_with(".png") ? name : name + ".png";
          auto loaded = Texture::LoadPng("textures/" + file);
          if (!loaded) return loaded;
          t = loaded.Value();
        }
        cache[name] = t;
        return t;
      });
}

}  // namespace platform
