#include "grass/GeometryGrassPainter.h"

#include <string>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {
constexpr float kRayLength = 200;
}

void GeometryGrassPainter::Describe(Fields& f) {
  f.Field("filter", filter);
  f.Field("AdjustedColor", AdjustedColor);
  f.Field("grassLimit", grassLimit);
  f.Field("toolbarInt", toolbarInt);
  f.Field("positions", positions);
  f.Field("colors", colors);
  f.Field("indicies", indicies);
  f.Field("normals", normals);
  f.Field("length", length);
  f.Field("painting", painting);
  f.Field("removing", removing);
  f.Field("editing", editing);
  f.Field("i", i);
  f.Field("sizeWidth", sizeWidth);
  f.Field("sizeLength", sizeLength);
  f.Field("density", density);
  f.Field("normalLimit", normalLimit);
  f.Field("rangeR", rangeR);
  f.Field("rangeG", rangeG);
  f.Field("rangeB", rangeB);
  f.Field("hitMask", hitMask);
  f.Field("paintMask", paintMask);
  f.Field("brushSize", brushSize);
}

void GeometryGrassPainter::OnCreate() {
  if (!filter) filter = Get<MeshHolder>();
  // The painted points are the scene's: shown from the start, not only after a cut.
  if (!positions.empty()) BuildMesh();
}

void GeometryGrassPainter::OnUpdate() {
  // The window's pointer and touches count from the top left; Cutter takes screen pixels
  // from the bottom left.
  float height = static_cast<float>(Screen::Height());
  if (Input::PointerPressed()) {
    Vector2 p = Input::PointerPosition();
    Cutter({p.x, height - p.y, 0});
  }
  for (const Touch& t : Input::Touches())
    if (t.began) Cutter({t.position.x, height - t.position.y, 0});
}

void GeometryGrassPainter::Cutter(Vector3 inputPos) {
  Camera* camera = Camera::MainCamera();
  if (!camera) return;
  Ray ray = camera->ScreenRay(inputPos.x, inputPos.y);
  auto hit = Physics::CastRay(ray.origin, ray.direction, kRayLength, static_cast<uint32_t>(hitMask));
  if (!hit) return;
  hitPos = hitPosGizmo = hit->point;
  hitNormal = hit->normal;
  Vector3 origin = Owner().Position();
  for (size_t n = 0; n < positions.size(); ++n) {
    if (Vector3::Distance(positions[n] + origin, hitPos) > brushSize) continue;
    positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < colors.size()) colors.erase(colors.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < normals.size()) normals.erase(normals.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < length.size()) length.erase(length.begin() + static_cast<std::ptrdiff_t>(n));
    if (n < indicies.size()) indicies.erase(indicies.begin() + static_cast<std::ptrdiff_t>(n));
    i -= 1;
    for (size_t j = 0; j < indicies.size(); ++j) indicies[j] = static_cast<int>(j);
    // The point that slid into n is not tested in this call, as with a grass field.
  }
  BuildMesh();
}

void GeometryGrassPainter::BuildMesh() {
  // Lists of the scene that do not match would make a mesh reading past its vertices.
  for (int index : indicies)
    if (index < 0 || static_cast<size_t>(index) >= positions.size()) {
      Log::Error(Owner().Path() + ": GeometryGrassPainter: index " + std::to_string(index) + " has no point");
      return;
    }
  mesh = std::make_shared<Mesh>();
  mesh->SetVertices(positions);
  indi = indicies;
  mesh->SetIndices(std::span<const int32_t>(indi.data(), indi.size()), MeshTopology::Points);
  mesh->SetUV(length);
  mesh->SetColors(colors);
  mesh->SetNormals(normals);
  if (filter) filter->SetMesh(mesh);
}
