/*
 * Keeps a mesh in one of two states: plain vertex and index lists, or a view of a shared point
 * cloud. Setting a list drops the view, and SetPointView empties the lists, so the two never mix.
 * The setters compare no lengths with each other, so lists may arrive in any order and Validate
 * judges them together afterwards. Setters also raise version_, by which PointsForDrawing knows
 * that the cloud it built from the lists is stale.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform {

namespace {
// Atomic, so meshes constructed on different threads still get different serials.
std::atomic<uint64_t> gMeshSerial{1};
}

Mesh::Mesh() : serial_(gMeshSerial++) {}

// Does nothing for a cloud built from the lists: the caller's version bump makes PointsForDrawing
// replace that one.
void Mesh::DropView() {
  if (!viewed_) return;
  cloud_.reset();
  viewed_ = false;
  subset_ = PointSubset::All;
}

void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  uv_.clear();
  colors_.clear();
  normals_.clear();
  topology_ = MeshTopology::Triangles;
  maxIndex_ = 0;
  badIndex_ = false;
  bounds_ = Bounds();
  cloud_.reset();
  viewed_ = false;
  subset_ = PointSubset::All;
  Changed();
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  DropView();
  vertices_ = std::move(vertices);
  RecalculateBounds();
  Changed();
}

void Mesh::SetIndices(std::vector<uint32_t> indices, MeshTopology topology) {
  DropView();
  indices_ = std::move(indices);
  topology_ = topology;
  badIndex_ = false;
  // Kept so that Validate can check the range without scanning the list again.
  maxIndex_ = indices_.empty() ? 0 : *std::max_element(indices_.begin(), indices_.end());
  Changed();
}

void Mesh::SetIndices(std::span<const int32_t> indices, MeshTopology topology) {
  std::vector<uint32_t> u(indices.size());
  bool negative = false;
  for (size_t i = 0; i < indices.size(); ++i) {
    negative |= indices[i] < 0;
    u[i] = static_cast<uint32_t>(std::max(indices[i], 0));
  }
  SetIndices(std::move(u), topology);
  // Must follow the call above, which resets badIndex_. For example {0, -1, 2} is stored as {0, 0,
  // 2}, and this flag alone makes Validate reject it.
  badIndex_ = negative;
}

void Mesh::SetUV(std::vector<Vector2> uv0) {
  DropView();
  uv_ = std::move(uv0);
  Changed();
}

void Mesh::SetColors(std::vector<Color> colors) {
  DropView();
  colors_ = std::move(colors);
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  DropView();
  normals_ = std::move(normals);
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  if (topology_ == MeshTopology::Triangles) {
    // Leftover indices are ignored: with 7, triangles start at 0 and 3, and 6 fails the test.
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
      uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
      if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
      // Left unnormalized, since its length is twice the triangle's area and so gives larger faces
      // more weight in the sum.
      Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (auto& v : n) {
    v = v.Normalized();
    // Vertices that no triangle uses, or whose faces cancel out, still need a usable direction.
    if (v == Vector3::Zero()) v = Vector3::Up();
  }
  SetNormals(std::move(n));
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const auto& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::SetPointView(std::shared_ptr<PointCloud> cloud, PointSubset subset) {
  vertices_.clear();
  indices_.clear();
  uv_.clear();
  colors_.clear();
  normals_.clear();
  maxIndex_ = 0;
  badIndex_ = false;
  topology_ = MeshTopology::Points;
  cloud_ = std::move(cloud);
  viewed_ = cloud_ != nullptr;
  subset_ = subset;
  bounds_ = cloud_ ? cloud_->LocalBounds() : Bounds();
  Changed();
}

Bounds Mesh::GetBounds() const { return IsPointView() ? cloud_->LocalBounds() : bounds_; }

uint32_t Mesh::VertexCount() const {
  if (IsPointView()) return cloud_->CountOf(subset_);
  return static_cast<uint32_t>(vertices_.size());
}

bool Mesh::Validate(const char** why) const {
  auto fail = [why](const char* w) {
    if (why) *why = w;
    return false;
  };
  if (IsPointView()) return true;
  size_t n = vertices_.size();
  if (badIndex_) return fail("negative index");
  // Checked here because the vertices may be replaced after the indices: a largest index of 3
  // needs at least 4 vertices.
  if (!indices_.empty() && maxIndex_ >= n) return fail("index past the last vertex");
  if (topology_ == MeshTopology::Triangles && indices_.size() % 3 != 0)
    return fail("triangle index count is not a multiple of 3");
  if (!uv_.empty() && uv_.size() != n) return fail("uv count differs from vertex count");
  if (!colors_.empty() && colors_.size() != n) return fail("colour count differs from vertex count");
  if (!normals_.empty() && normals_.size() != n) return fail("normal count differs from vertex count");
  return true;
}

const std::shared_ptr<PointCloud>& Mesh::PointsForDrawing() {
  // Gives the null results an object to refer to, as the function returns a reference.
  static const std::shared_ptr<PointCloud> kNone;
  if (topology_ != MeshTopology::Points) return kNone;
  if (viewed_) return cloud_;
  // The copy loop below indexes the lists unchecked and relies on this.
  if (!Validate(nullptr)) return kNone;
  if (!cloud_ || cloudBuiltFrom_ != version_) {
    // Without an index list every vertex is a point.
    size_t count = indices_.empty() ? vertices_.size() : indices_.size();
    auto cloud = PointCloud::Create(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
      // Points follow index order: with indices {2, 0}, point 0 takes vertex 2 and point 1 takes
      // vertex 0.
      uint32_t v = indices_.empty() ? static_cast<uint32_t>(i) : indices_[i];
      cloud->SetPoint(static_cast<uint32_t>(i), vertices_[v], colors_.empty() ? Color::White() : colors_[v],
                      normals_.empty() ? Vector3::Up() : normals_[v], uv_.empty() ? Vector2{1, 1} : uv_[v]);
    }
    cloud_ = std::move(cloud);
    cloudBuiltFrom_ = version_;
  }
  return cloud_;
}

}  // namespace platform
