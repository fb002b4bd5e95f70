/*
 * Builds a fixed scene in code from a few hand-written set-ups and a table of props. Objects are
 * created unborn, then given their transform, layer and components, and gathered in a list of
 * roots. Only when the list is complete is each root awakened, so whatever runs at that moment
 * finds the components and the links between objects in place.
 */
#include "platform/render/SandboxBuilder.h"

#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/DemoGrass.h"
#include "platform/render/SunLight.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {

// The position is the centre of the shape and the size its full extent. Crate A is 2 high and
// placed at y = 1, so it stands on the ground at 0; Crate B is 1 high at y = 2.5, so its base
// rests on Crate A's top at 2.
struct Prop {
  const char* name;
  const char* primitive;
  Vector3 size, position, euler;
  Color color;
};

// Kept in step with assets/scenes/sandbox.json.
const Prop kProps[] = {
    {"Crate A", "box", {2, 2, 2}, {-8, 1, 3}, {0, 20, 0}, {0.78f, 0.52f, 0.26f, 1}},
    {"Crate B", "box", {1, 1, 1}, {-7.7f, 2.5f, 3.2f}, {0, -10, 0}, {0.93f, 0.78f, 0.30f, 1}},
    {"Crate C", "box", {3, 1.5f, 3}, {7, 0.75f, -3}, {0, -15, 0}, {0.36f, 0.52f, 0.78f, 1}},
    {"Crate D", "box", {1.5f, 3, 1.5f}, {2.5f, 1.5f, 9}, {0, 35, 0}, {0.82f, 0.32f, 0.26f, 1}},
    {"Pillar", "cylinder", {1.2f, 4, 1.2f}, {-13, 2, 14}, {0, 0, 0}, {0.85f, 0.85f, 0.80f, 1}},
    {"Ball", "sphere", {1.6f, 1.6f, 1.6f}, {12, 0.8f, 8}, {0, 0, 0}, {0.90f, 0.40f, 0.62f, 1}},
    {"Cone", "cone", {1.6f, 2.4f, 1.6f}, {-2, 1.2f, 16}, {0, 0, 0}, {0.95f, 0.58f, 0.18f, 1}},
    {"Capsule", "capsule", {1, 2.2f, 1}, {14, 1.1f, -10}, {0, 0, 0}, {0.55f, 0.80f, 0.45f, 1}},
};

// The object comes back unborn. The caller must add it to the roots list, or Build never awakens
// it.
SceneObject& Make(World& w, const std::string& name, Vector3 position, Vector3 euler = {}) {
  SceneObject& o = w.CreateUnbornObject(name);
  o.SetLocalPosition(position);
  o.SetLocalEulerAngles(euler);
  return o;
}

// Gives an object a built-in shape and a plain coloured material. The grass objects don't use it,
// since they take their mesh from elsewhere and set only a shader.
void Drawn(SceneObject& o, const char* primitive, Vector3 size, Color color, const char* shader = "Lit") {
  auto& holder = o.Add<MeshHolder>();
  holder.primitive = primitive;
  holder.size = size;
  auto& drawer = o.Add<MeshDrawer>();
  drawer.material.shader = shader;
  drawer.material.color = color;
}

}  // namespace

void SandboxBuilder::Build(World& world) {
  std::vector<SceneObject*> roots;

  SceneObject& cam = Make(world, "Main Camera", {0, 9.5f, -25}, {20, 0, 0});
  auto& camera = cam.Add<Camera>();
  camera.isMain = true;
  camera.fieldOfView = 55;
  roots.push_back(&cam);

  SceneObject& sun = Make(world, "Sun", {0, 20, 0}, {48, 30, 0});
  sun.Add<SunLight>().intensity = 1.15f;
  roots.push_back(&sun);

  SceneObject& air = Make(world, "Atmosphere", {});
  air.Add<Atmosphere>();
  roots.push_back(&air);

  // Lies 0.02 below the field's own plane, which overlaps it. At equal heights the two surfaces
  // would flicker against each other in the depth test.
  SceneObject& ground = Make(world, "Ground", {0, -0.02f, 0});
  ground.SetLayer(Layers::kGround);
  Drawn(ground, "plane", {160, 0, 160}, {0.50f, 0.58f, 0.32f, 1});
  // Has to follow Drawn, which adds the MeshDrawer that Get looks up here.
  ground.Get<MeshDrawer>()->material.mainTexture = {"noise", Texture::Generated("noise")};
  roots.push_back(&ground);

  SceneObject& fieldGround = Make(world, "Field Ground", {0, 0, 0});
  fieldGround.SetLayer(Layers::kGround);
  Drawn(fieldGround, "plane", {kFieldSize, 0, kFieldSize}, {0.30f, 0.42f, 0.14f, 1});
  roots.push_back(&fieldGround);

  // The cut view exists before the field that fills it.
  SceneObject& cut = Make(world, "Field Cut", {});
  cut.SetLayer(Layers::kGrass);
  cut.Add<MeshHolder>();
  cut.Add<MeshDrawer>().material.shader = "GrassCut";
  roots.push_back(&cut);

  SceneObject& field = Make(world, "Field", {});
  field.SetLayer(Layers::kGrass);
  field.Add<MeshHolder>();
  field.Add<MeshDrawer>().material.shader = "Grass";
  auto& grass = field.Add<DemoGrass>();
  grass.size = {kFieldSize, kFieldSize};
  // The density counts points along one unit of length, so a side has 40 x 10 = 400 points and the
  // field 400 x 400 = 160,000.
  grass.density = kFieldDensity;
  grass.cutView = &cut;
  grass.cutSpot = {-4, 0, -10};
  // With the centre above, the patch spans x from -7.5 to -0.5 and z from -13.5 to -6.5.
  grass.cutRadius = 3.5f;
  roots.push_back(&field);

  for (const Prop& p : kProps) {
    SceneObject& o = Make(world, p.name, p.position, p.euler);
    Drawn(o, p.primitive, p.size, p.color);
    roots.push_back(&o);
  }

  // Awakens in the order of the pushes, which keeps the cut view ahead of the field.
  for (SceneObject* r : roots) world.Awaken(*r);
}

}  // namespace platform
