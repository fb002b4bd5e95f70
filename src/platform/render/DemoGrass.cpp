/*
 * Lays out a grid of grass points once, at creation, and varies colour and height with hashed
 * noise, so equal settings at an equal place give the same field on every run. The uncut and cut
 * meshes are two views of one shared cloud, so marking a point cut is enough to change both. Soft
 * patches are sampled at world positions, while the fine grain follows the grid indices.
 */
#include "platform/render/DemoGrass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"

namespace platform {

namespace {

// Unsigned arithmetic wraps, so negative coordinates are fine. The low 24 bits, which a float
// holds exactly, are scaled to 0..1 inclusive.
float Hash(int x, int y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return (h & 0xffffff) / static_cast<float>(0xffffff);
}

// Blends the hashes of the four surrounding lattice corners. The curve 3f^2 - 2f^3 is flat at both
// ends, so no creases show at cell borders; floor keeps the fraction in 0..1 for negative input
// too.
float Noise(float x, float y, uint32_t salt) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Hash(x0, y0, salt), b = Hash(x0 + 1, y0, salt), c = Hash(x0, y0 + 1, salt), d = Hash(x0 + 1, y0 + 1, salt);
  float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace

void DemoGrass::OnCreate() {
  // Rounding up gives a partial step its own row: 0.25 units at density 10 makes 3 points.
  int nx = density > 0 && size.x > 0 ? static_cast<int>(std::ceil(size.x * density)) : 0;
  int nz = density > 0 && size.y > 0 ? static_cast<int>(std::ceil(size.y * density)) : 0;
  // Multiplied in 64 bits, because two counts of 100000 would already overflow an int.
  if (static_cast<int64_t>(nx) * nz > (1 << 24)) {
    Log::Error(Owner().Path() + ": DemoGrass: more than 16M points asked for; none made");
    nx = nz = 0;
  }
  cloud_ = PointCloud::Create(static_cast<uint32_t>(nx * nz));
  Matrix4 toWorld = Owner().LocalToWorld();
  float step = density > 0 ? 1.0f / density : 1.0f;
  uint32_t id = 0;
  for (int ix = 0; ix < nx; ++ix)
    for (int iz = 0; iz < nz; ++iz, ++id) {
      // Starts on the near edge and ends one step short of the far one: size 10 at density 10 runs
      // from -5 to 4.9.
      Vector3 p{-0.5f * size.x + ix * step, 0, -0.5f * size.y + iz * step};
      Vector3 w = toWorld.MultiplyPoint3x4(p);
      // Soft patches a few units across between a deep and a fresh green, a little
      // per-point grain, and now and then a drier, warmer stretch.
      float patch = Noise(w.x * 0.18f, w.z * 0.18f, 1) * 0.65f + Noise(w.x * 0.6f, w.z * 0.6f, 2) * 0.35f;
      float grain = Hash(ix, iz, 3) - 0.5f;
      // Dryness begins where the noise passes 0.55 and is full from about 0.88.
      float dry = std::clamp((Noise(w.x * 0.09f + 17, w.z * 0.09f, 4) - 0.55f) * 3.0f, 0.0f, 1.0f);
      float t = std::clamp(0.5f + variation * 1.8f * (patch - 0.5f) + variation * 0.5f * grain, 0.0f, 1.0f);
      Color deep{color.r * 0.55f, color.g * 0.68f, color.b * 0.85f, color.a};
      Color fresh{color.r * 1.35f, color.g * 1.12f, color.b * 0.80f, color.a};
      Color c = Color::Lerp(deep, fresh, t);
      c = Color::Lerp(c, Color{c.g * 0.95f, c.g * 0.88f, c.b * 0.7f, c.a}, dry * variation * 0.9f);
      float height = 1 + variation * (1.1f * (patch - 0.5f) + 0.8f * (Hash(ix, iz, 5) - 0.5f));
      // The floor matters at strong variation: with variation 1, a patch and hash of 0 would give
      // a height of only 0.05.
      cloud_->SetPoint(id, p, c.Linear(), Vector3::Up(), {1, std::max(0.2f, height)});
    }
  if (auto* holder = Get<MeshHolder>()) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetPointView(cloud_, PointSubset::Uncut);
    holder->SetMesh(std::move(mesh));
  } else {
    Log::Error(Owner().Path() + ": DemoGrass needs a MeshHolder on its object");
  }
  if (cutView) {
    if (auto* holder = cutView->Get<MeshHolder>()) {
      auto mesh = std::make_shared<Mesh>();
      mesh->SetPointView(cloud_, PointSubset::Cut);
      holder->SetMesh(std::move(mesh));
    } else {
      Log::Error(Owner().Path() + ": DemoGrass: cutView " + cutView->Path() + " has no MeshHolder");
    }
  }
  if (cutRadius > 0) CutWithin(cutSpot, cutRadius);
}

int DemoGrass::CutWithin(Vector3 worldCenter, float radius) {
  if (!cloud_) return 0;
  Matrix4 toWorld = Owner().LocalToWorld();
  int cut = 0;
  float r2 = radius * radius;
  for (uint32_t id = 0; id < cloud_->Count(); ++id) {
    // Skipping points that are already cut keeps them out of the returned count.
    if (cloud_->IsCut(id)) continue;
    Vector3 w = toWorld.MultiplyPoint3x4(cloud_->Position(id));
    float dx = w.x - worldCenter.x, dz = w.z - worldCenter.z;
    if (dx * dx + dz * dz <= r2) {
      cloud_->SetCut(id, true);
      ++cut;
    }
  }
  return cut;
}

void DemoGrass::Describe(Fields& f) {
  f.Field("size", size);
  f.Field("density", density);
  f.Field("color", color);
  f.Field("variation", variation);
  f.Field("cutView", cutView);
  f.Field("cutSpot", cutSpot);
  f.Field("cutRadius", cutRadius);
}

}  // namespace platform
