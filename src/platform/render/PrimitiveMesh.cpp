#include "platform/render/PrimitiveMesh.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace platform {

namespace {

constexpr int kSegments = 24;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;

  uint32_t Add(Vector3 p, Vector3 normal, Vector2 t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Counter-clockwise seen from the side the normal points to.
  void Tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  std::shared_ptr<Mesh> Finish(Vector3 scale) {
    for (auto& p : v) p = Vector3::Scale(p, scale);
    // Normals under a non-uniform scale go by the inverse scale.
    Vector3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
    for (auto& q : n) {
      Vector3 s = Vector3::Scale(q, inv).Normalized();
      q = s == Vector3::Zero() ? q : s;
    }
    auto m = std::make_shared<Mesh>();
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetIndices(std::move(idx), MeshTopology::Triangles);
    return m;
  }
};

// Unit cube -0.5..0.5, one quad per face.
void Box(Builder& b) {
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& nrm : normals) {
    // Two axes spanning the face, ordered so that u x v = normal.
    Vector3 u = std::abs(nrm.y) > 0.5f ? Vector3{1, 0, 0} : Vector3::Cross(Vector3::Up(), nrm);
    Vector3 w = Vector3::Cross(nrm, u);
    Vector3 c = nrm * 0.5f;
    uint32_t a = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
    uint32_t bb = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
    uint32_t cc = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
    uint32_t d = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
    b.Quad(a, bb, cc, d);
  }
}

void Plane(Builder& b) {
  // A 4x4 grid, so per-vertex fog and lighting have points to work with.
  constexpr int kCells = 4;
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x) {
      float u = x / static_cast<float>(kCells), w = z / static_cast<float>(kCells);
      b.Add({u - 0.5f, 0, w - 0.5f}, Vector3::Up(), {u, w});
    }
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      uint32_t i = z * (kCells + 1) + x;
      b.Quad(i, i + kCells + 1, i + kCells + 2, i + 1);
    }
}

// A disc at height y facing up (or down).
void Cap(Builder& b, float y, float radius, bool up) {
  Vector3 nrm = up ? Vector3::Up() : -Vector3::Up();
  uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int s = 0; s <= kSegments; ++s) {
    float a = kTau * s / kSegments;
    b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, nrm, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int s = 0; s < kSegments; ++s) {
    if (up)
      b.Tri(centre, first + s, first + s + 1);
    else
      b.Tri(centre, first + s + 1, first + s);
  }
}

// Side wall from (y0, r0) to (y1, r1).
void Wall(Builder& b, float y0, float r0, float y1, float r1) {
  float slope = (r0 - r1) / (y1 - y0);
  uint32_t first = static_cast<uint32_t>(b.v.size());
  for (int s = 0; s <= kSegments; ++s) {
    float a = kTau * s / kSegments;
    Vector3 nrm = Vector3{std::sin(a), slope, std::cos(a)}.Normalized();
    float u = s / static_cast<float>(kSegments);
    b.Add({std::sin(a) * r0, y0, std::cos(a) * r0}, nrm, {u, 0});
    b.Add({std::sin(a) * r1, y1, std::cos(a) * r1}, nrm, {u, 1});
  }
  for (int s = 0; s < kSegments; ++s) {
    uint32_t i = first + 2 * s;
    if (r1 > 0)
      b.Quad(i, i + 2, i + 3, i + 1);
    else
      b.Tri(i, i + 2, i + 3);  // a cone's top row meets in one point
  }
}

// Latitude rings from the bottom pole to the top pole. A capsule (halfStretch > 0) lifts
// the upper hemisphere and lowers the lower one; the equator appears twice so that the
// straight band between them gets its own quads.
void Sphere(Builder& b, float radius, float halfStretch) {
  constexpr int kRings = 16;
  struct Row {
    float phi, shift;
  };
  std::vector<Row> rows;
  for (int r = 0; r <= kRings / 2; ++r) rows.push_back({std::numbers::pi_v<float> * r / kRings, -halfStretch});
  for (int r = kRings / 2; r <= kRings; ++r) rows.push_back({std::numbers::pi_v<float> * r / kRings, halfStretch});
  for (size_t r = 0; r < rows.size(); ++r) {
    float y = -std::cos(rows[r].phi), ring = std::sin(rows[r].phi);
    for (int s = 0; s <= kSegments; ++s) {
      float a = kTau * s / kSegments;
      Vector3 nrm{std::sin(a) * ring, y, std::cos(a) * ring};
      b.Add(nrm * radius + Vector3{0, rows[r].shift, 0}, nrm,
            {s / static_cast<float>(kSegments), r / static_cast<float>(rows.size() - 1)});
    }
  }
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (int s = 0; s < kSegments; ++s) {
      uint32_t i = static_cast<uint32_t>(r * (kSegments + 1) + s);
      b.Quad(i, i + 1, i + kSegments + 2, i + kSegments + 1);
    }
}

}  // namespace

std::optional<PrimitiveKind> PrimitiveMesh::FromName(std::string_view name) {
  if (name == "box") return PrimitiveKind::Box;
  if (name == "cylinder") return PrimitiveKind::Cylinder;
  if (name == "sphere") return PrimitiveKind::Sphere;
  if (name == "capsule") return PrimitiveKind::Capsule;
  if (name == "plane") return PrimitiveKind::Plane;
  if (name == "cone") return PrimitiveKind::Cone;
  return std::nullopt;
}

std::shared_ptr<Mesh> PrimitiveMesh::Make(PrimitiveKind kind, Vector3 size) {
  Builder b;
  switch (kind) {
    case PrimitiveKind::Box:
      Box(b);
      return b.Finish(size);
    case PrimitiveKind::Plane:
      Plane(b);
      return b.Finish({size.x, 1, size.z});
    case PrimitiveKind::Cylinder:
      Wall(b, -0.5f, 0.5f, 0.5f, 0.5f);
      Cap(b, 0.5f, 0.5f, true);
      Cap(b, -0.5f, 0.5f, false);
      return b.Finish(size);
    case PrimitiveKind::Cone:
      Wall(b, -0.5f, 0.5f, 0.5f, 0.0f);
      Cap(b, -0.5f, 0.5f, false);
      return b.Finish(size);
    case PrimitiveKind::Sphere:
      Sphere(b, 0.5f, 0);
      return b.Finish(size);
    case PrimitiveKind::Capsule: {
      // Hemispheres of the width's radius; the height takes the rest.
      float radius = 0.5f * std::max(size.x, size.z);
      float half = std::max(0.0f, 0.5f * size.y - radius);
      Sphere(b, radius, half);
      float sx = radius > 0 ? size.x / (2 * radius) : 0, sz = radius > 0 ? size.z / (2 * radius) : 0;
      return b.Finish({sx, 1, sz});
    }
  }
  return nullptr;
}

}  // namespace platform
