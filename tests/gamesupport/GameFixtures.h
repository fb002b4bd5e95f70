#pragma once
// Small builders for game tests: grass fields and templates made in code, so a test
// shows exactly the set-up it depends on.
#include <string>

#include "grass/GrassDrawer.h"
#include "platform/core/Layers.h"
#include "platform/render/MeshHolder.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {

struct FieldSpec {
  std::string name = "Grass";
  SceneObject* parent = nullptr;
  int densityX = 10;
  int densityZ = 10;
  float size = 10;
  int levelGrass = 1;
  Color colorBg{0.2f, 0.6f, 0.1f, 1};
  int needCoundCreateLoot = 5;
  std::string loot;           // template names; empty for none
  std::string grassParticle;
  Vector3 position;
};

// A live field built the way a scene builds it: every field set before creation.
inline GrassDrawer& MakeField(GameHarness& h, const FieldSpec& layout) {
  SceneObject& o = h.world().CreateUnbornObject(layout.name, layout.parent);
  o.SetLayer(Layers::kGrass);
  o.SetLocalPosition(layout.position);
  auto& holder = o.Add<MeshHolder>();
  holder.primitive = "plane";
  holder.size = {layout.size, 0, layout.size};
  auto& field = o.Add<GrassDrawer>();
  field.densityX = layout.densityX;
  field.densityZ = layout.densityZ;
  field.levelGrass = layout.levelGrass;
  field.color_bg = layout.colorBg;
  field.needCoundCreateLoot = layout.needCoundCreateLoot;
  if (!layout.loot.empty()) field.loot.value = Template::Load(layout.loot).Value();
  if (!layout.grassParticle.empty()) field.grassParticle.value = Template::Load(layout.grassParticle).Value();
  SceneObject& cut = h.world().CreateUnbornObject("Cut", &o);
  field.filter2 = &cut.Add<MeshHolder>();
  h.world().Awaken(o);
  return field;
}

}  // namespace platform::testing
