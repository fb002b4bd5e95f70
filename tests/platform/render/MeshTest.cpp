/*
 * Tests the mesh as a container of vertex lists and as a live view of a point cloud, then the
 * built-in primitive shapes. Bounds and point clouds are derived from the lists, so the tests
 * change a list and check that the derived value follows. Validate is the gate that catches lists
 * that don't fit together, and the primitives have to pass it too.
 */
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/render/PrimitiveMesh.h"

namespace platform::testing {
namespace {

TEST(Mesh, BoundsFollowTheVerticesAndThePointView) {
  Mesh m;
  m.SetVertices({{-1, 0, 2}, {3, 5, -2}, {0, -1, 0}});
  // Each component is taken separately: the lowest x comes from the first vertex, the lowest z
  // from the second and the lowest y from the third.
  EXPECT_EQ(m.GetBounds().Min(), (Vector3{-1, -1, -2}));
  EXPECT_EQ(m.GetBounds().Max(), (Vector3{3, 5, 2}));
  m.SetVertices({{10, 10, 10}});
  EXPECT_EQ(m.GetBounds().center, (Vector3{10, 10, 10}));
  // A single vertex is the smallest real box, with no extent. Its centre also shows that the
  // earlier vertices no longer count.
  EXPECT_EQ(m.GetBounds().Size(), Vector3::Zero());

  auto cloud = PointCloud::Create(4);
  for (uint32_t i = 0; i < 4; ++i) cloud->SetPoint(i, {float(i), 0, 0}, Color::White(), Vector3::Up(), {1, 1});
  cloud->SetCut(3, true);
  Mesh uncut, cut;
  uncut.SetPointView(cloud, PointSubset::Uncut);
  cut.SetPointView(cloud, PointSubset::Cut);
  EXPECT_EQ(uncut.Topology(), MeshTopology::Points);
  EXPECT_EQ(uncut.VertexCount(), 3u);
  EXPECT_EQ(cut.VertexCount(), 1u);
  // No setter is called on either mesh here, so the counts can change only through the shared
  // cloud: 3 and 1 become 2 and 2.
  cloud->SetCut(0, true);
  EXPECT_EQ(uncut.VertexCount(), 2u) << "views read the shared cloud live";
  EXPECT_EQ(cut.VertexCount(), 2u);
  EXPECT_EQ(uncut.GetBounds().Max(), (Vector3{3, 0, 0})) << "a view's bounds are the whole field's";
  // Setting plain lists turns the view back into a plain mesh.
  uncut.SetVertices({{1, 1, 1}});
  EXPECT_FALSE(uncut.IsPointView());
  EXPECT_EQ(uncut.VertexCount(), 1u);
}

TEST(Mesh, ValidateRejectsListsThatDoNotFit) {
  struct Case {
    const char* what;
    std::function<void(Mesh&)> spoil;
  };
  const Case cases[] = {
      {"index past the end", [](Mesh& m) { m.SetIndices(std::vector<uint32_t>{0, 1, 3}, MeshTopology::Triangles); }},
      {"negative index",
       [](Mesh& m) { m.SetIndices(std::vector<int32_t>{0, -1, 2}, MeshTopology::Triangles); }},
      {"partial triangle", [](Mesh& m) { m.SetIndices(std::vector<uint32_t>{0, 1}, MeshTopology::Triangles); }},
      {"short uv list", [](Mesh& m) { m.SetUV({{0, 0}}); }},
      {"long colour list", [](Mesh& m) { m.SetColors(std::vector<Color>(4)); }},
      {"short normal list", [](Mesh& m) { m.SetNormals({Vector3::Up()}); }},
  };
  for (const auto& c : cases) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetIndices(std::vector<uint32_t>{0, 1, 2}, MeshTopology::Triangles);
    // The mesh has to be valid before it is spoiled, or the failure below would prove nothing
    // about the case. Passing null shows that the reason is optional.
    ASSERT_TRUE(m.Validate(nullptr));
    c.spoil(m);
    // Starts as null, so a non-null value afterwards proves that Validate gave a reason.
    const char* why = nullptr;
    EXPECT_FALSE(m.Validate(&why)) << c.what;
    EXPECT_NE(why, nullptr) << c.what;
  }
}

TEST(Mesh, PlainPointMeshDrawsThroughACloudRebuiltOnChange) {
  // The grass field's literal form: lists and an index list of point topology.
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  m.SetColors({Color::Black(), {0, 1, 0, 1}, Color::White()});
  m.SetUV({{1, 1}, {1, 2}, {1, 3}});
  // The index list picks and orders the points: point 0 is vertex 2, point 1 is vertex 1, and
  // vertex 0 isn't drawn. The uv of each vertex becomes its point's length, so point 1 gets (1,
  // 2).
  m.SetIndices(std::vector<int32_t>{2, 1}, MeshTopology::Points);
  auto cloud = m.PointsForDrawing();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->Count(), 2u) << "one point per index";
  EXPECT_EQ(cloud->Position(0), (Vector3{2, 0, 0}));
  EXPECT_EQ(cloud->Length(1), (Vector2{1, 2}));
  EXPECT_NEAR(cloud->PointColor(1).g, 1.0f, 1e-4f);
  // This compares pointers, so an equal but newly built cloud would fail.
  EXPECT_EQ(m.PointsForDrawing(), cloud) << "unchanged lists reuse the cloud";
  m.SetIndices(std::vector<int32_t>{0, 1, 2}, MeshTopology::Points);
  EXPECT_EQ(m.PointsForDrawing()->Count(), 3u);

  Mesh triangles;
  triangles.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  EXPECT_EQ(triangles.PointsForDrawing(), nullptr);
}

TEST(PrimitiveMesh, EachFillsItsSizeWithOutwardTriangles) {
  const char* names[] = {"box", "cylinder", "sphere", "capsule", "plane", "cone"};
  const Vector3 size{2, 3, 1.5f};
  for (const char* name : names) {
    auto kind = PrimitiveMesh::FromName(name);
    ASSERT_TRUE(kind) << name;
    auto m = PrimitiveMesh::Make(*kind, size);
    ASSERT_TRUE(m->Validate(nullptr)) << name;
    // A plane is flat, so the requested height of 3 is ignored and its bounds have no y extent.
    Vector3 expected = *kind == PrimitiveKind::Plane ? Vector3{2, 0, 1.5f} : size;
    Vector3 got = m->GetBounds().Size();
    EXPECT_NEAR(got.x, expected.x, 1e-4f) << name;
    EXPECT_NEAR(got.y, expected.y, 1e-4f) << name;
    EXPECT_NEAR(got.z, expected.z, 1e-4f) << name;
    EXPECT_NEAR(m->GetBounds().center.y, 0, 1e-4f) << name;
    // Every triangle winds counter-clockwise seen from where its normals point.
    const auto& v = m->Vertices();
    const auto& n = m->Normals();
    const auto& idx = m->Indices();
    int wrong = 0, degenerate = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
      // The cross product of two edges points to the side from which the triangle runs
      // counter-clockwise, and its length is twice the area. A collapsed triangle gives almost
      // zero, which has no direction to compare, so it is counted apart.
      Vector3 face = Vector3::Cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
      if (face.SqrMagnitude() < 1e-12f) {
        ++degenerate;  // pole rows of the sphere
        continue;
      }
      // The sum isn't normalized, since the test needs just the sign of the dot product. Zero
      // counts as wrong too, as the face would then be edge-on to its normals.
      Vector3 avg = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
      if (Vector3::Dot(face, avg) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    // Three indices make a triangle, so this allows fewer than a quarter of them to be collapsed.
    EXPECT_LT(degenerate, static_cast<int>(idx.size() / 3 / 4)) << name;
  }
  EXPECT_FALSE(PrimitiveMesh::FromName("teapot"));
}

}  // namespace
}  // namespace platform::testing
