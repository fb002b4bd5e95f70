#pragma once
// Demo grass for test scenes and tools: fills the MeshHolder on its object with the uncut
// view of evenly spaced points (`density` per unit along x and z over `size`, centred on
// the object), and the MeshHolder of `cutView`, when given, with the cut view of the same
// cloud. Points vary in colour (soft patches) and height.
// The game's grass fields build their own points; this is the renderer's test field.
#include <memory>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/PointCloud.h"

namespace platform {

class SceneObject;

class DemoGrass : public Component {
 public:
  Vector2 size{10, 10};
  int density = 10;
  Color color{0.30f, 0.62f, 0.16f, 1};  // gamma space; points store it linear
  float variation = 0.5f;              // 0: every point the same colour and height
  Ref<SceneObject> cutView;
  // Points within cutRadius (world units) of cutSpot (world position) start cut; lets a
  // scene show both looks.
  Vector3 cutSpot;
  float cutRadius = 0;

  // Null before creation.
  const std::shared_ptr<PointCloud>& Cloud() const { return cloud_; }
  // Cuts every uncut point within `radius` of `worldCenter` (measured on x and z);
  // returns how many were cut.
  int CutWithin(Vector3 worldCenter, float radius);

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<PointCloud> cloud_;
};

}  // namespace platform
