#pragma once
// Painted point grass: its points come with the scene in the painter's own lists (the
// five-list form of a grass field's uncut set) and are drawn by the mesh holder that
// `filter` names. Cutter removes the points around the spot of the scene under a screen
// position; a click or a touch in the window calls it. No cut set, loot, events or save.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

class GeometryGrassPainter : public platform::Behaviour {
 public:
  std::shared_ptr<platform::Mesh> mesh;
  // Unset in the scene, the mesh holder on the painter's own object.
  platform::Ref<platform::MeshHolder> filter;
  platform::Color AdjustedColor{0, 0, 0, 0};
  int grassLimit = 50000;
  platform::Vector3 lastPosition;
  int toolbarInt = 0;
  // Offsets from the painter's world position (no rotation or scale).
  std::vector<platform::Vector3> positions;
  std::vector<platform::Color> colors;
  std::vector<int> indicies;
  std::vector<platform::Vector3> normals;
  std::vector<platform::Vector2> length;
  bool painting = false, removing = false, editing = false;
  int i = 0;
  float sizeWidth = 1, sizeLength = 1, density = 1, normalLimit = 1;
  float rangeR = 0, rangeG = 0, rangeB = 0;
  int hitMask = 1;
  int paintMask = 1;
  float brushSize = 0;
  platform::Vector3 mousePos;
  platform::Vector3 hitPosGizmo;
  platform::Vector3 hitPos;
  platform::Vector3 hitNormal;
  std::vector<int> indi;

  // `inputPos`: pixels from the bottom left of the screen (z ignored). Casts the main
  // camera's ray up to 200 units against `hitMask`; on a hit removes every point within
  // `brushSize` of it and rebuilds the mesh (also when none was removed). No main camera
  // or no hit: nothing changes.
  void Cutter(platform::Vector3 inputPos);

  void Describe(platform::Fields& f) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void BuildMesh();
};
