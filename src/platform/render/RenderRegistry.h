#pragma once
// The render parts of one world that the renderer visits each frame: the enabled mesh
// drawers, every camera (enabled or not, for Camera::MainCamera), the sun lights, the
// atmosphere settings and the contact shadows. Parts join in their enable (cameras:
// creation) handler and leave in the matching one, so a frame never searches the scene.
#include <algorithm>
#include <vector>

namespace platform {

class Atmosphere;
class Camera;
class ContactShadow;
class MeshDrawer;
class SunLight;
class World;

class RenderRegistry {
 public:
  // The registry of the world's render system; null when the world has none (a bare
  // world in a unit test): parts then simply stay unregistered.
  static RenderRegistry* Of(World& world);

  void Add(MeshDrawer* d) { drawers_.push_back(d); }
  void Remove(MeshDrawer* d) { Erase(drawers_, d); }
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Add(SunLight* l) { lights_.push_back(l); }
  void Remove(SunLight* l) { Erase(lights_, l); }
  void Add(Atmosphere* a) { atmospheres_.push_back(a); }
  void Remove(Atmosphere* a) { Erase(atmospheres_, a); }
  void Add(ContactShadow* s) { shadows_.push_back(s); }
  void Remove(ContactShadow* s) { Erase(shadows_, s); }

  const std::vector<MeshDrawer*>& Drawers() const { return drawers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<SunLight*>& Lights() const { return lights_; }
  const std::vector<Atmosphere*>& Atmospheres() const { return atmospheres_; }
  const std::vector<ContactShadow*>& Shadows() const { return shadows_; }

 private:
  template <class T>
  static void Erase(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
  }

  std::vector<MeshDrawer*> drawers_;
  std::vector<Camera*> cameras_;  // creation order
  std::vector<SunLight*> lights_;
  std::vector<Atmosphere*> atmospheres_;
  std::vector<ContactShadow*> shadows_;
};

}  // namespace platform
