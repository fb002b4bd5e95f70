#pragma once
// Geometry for drawing: vertex lists (positions, uv0, colours, normals) and an index list
// whose topology is triangles or points. A point mesh draws each point as a grass blade:
// position, colour, normal and uv0 (the blade's length pair) per point.
//
// Small meshes set their lists directly. A grass field instead shows one view (uncut or
// cut) of a shared PointCloud (SetPointView), so cutting never rebuilds or re-sends the
// whole field.
//
// Lists are set whole; the bounds follow the vertices (or the viewed cloud). Lists of a
// length other than the vertex count, and indices past the last vertex, are bad data: the
// mesh is not drawn and the renderer logs it once.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/PointCloud.h"

namespace platform {

enum class MeshTopology { Triangles, Points };

class Mesh : public std::enable_shared_from_this<Mesh> {
 public:
  Mesh();

  // Empties every list and drops a point view; the mesh draws nothing until refilled.
  void Clear();
  // Replaces the vertices and recomputes the bounds.
  void SetVertices(std::vector<Vector3> vertices);
  void SetIndices(std::vector<uint32_t> indices, MeshTopology topology);
  // For lists kept as signed ints (the grass field's index lists); negative values are bad data.
  void SetIndices(std::span<const int32_t> indices, MeshTopology topology);
  void SetUV(std::vector<Vector2> uv0);
  void SetColors(std::vector<Color> colors);
  void SetNormals(std::vector<Vector3> normals);
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();

  // Shows `subset` of `cloud` as this mesh's points (topology becomes Points, the plain
  // lists are emptied). The cloud is shared: several meshes may view one cloud.
  void SetPointView(std::shared_ptr<PointCloud> cloud, PointSubset subset);
  bool IsPointView() const { return cloud_ != nullptr && viewed_; }
  const std::shared_ptr<PointCloud>& ViewedCloud() const { return cloud_; }
  PointSubset ViewedSubset() const { return subset_; }

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  MeshTopology Topology() const { return topology_; }
  // Local-space bounds of the vertices (of the whole viewed cloud for a point view).
  Bounds GetBounds() const;
  // Vertices of a plain mesh; the subset's point count for a point view.
  uint32_t VertexCount() const;

  // False (with `why` set) when the lists do not fit together; such a mesh is not drawn.
  bool Validate(const char** why) const;

  // --- Renderer side ---
  // The points of a point mesh as a cloud and the subset to draw: the viewed cloud, or one
  // built from the plain lists (rebuilt whenever they change). Null for a triangle mesh.
  const std::shared_ptr<PointCloud>& PointsForDrawing();
  // Bumped by every change of the plain lists (GPU caches compare it).
  uint64_t Version() const { return version_; }
  uint64_t Serial() const { return serial_; }

 private:
  void Changed() { ++version_; }
  // A plain list setter turns a point view back into a plain mesh.
  void DropView();

  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<Vector3> normals_;
  MeshTopology topology_ = MeshTopology::Triangles;
  uint32_t maxIndex_ = 0;
  bool badIndex_ = false;
  Bounds bounds_;

  std::shared_ptr<PointCloud> cloud_;  // the view, or the cloud built from the lists
  bool viewed_ = false;
  PointSubset subset_ = PointSubset::All;
  uint64_t cloudBuiltFrom_ = 0;  // version the built cloud reflects

  uint64_t version_ = 1;
  uint64_t serial_;
};

}  // namespace platform
