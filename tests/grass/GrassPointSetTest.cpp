/*
 * Checks GrassPointSet against GrassLiteralReference, which does the same grass generation and
 * cutting on plain parallel lists. Twin owns one of each: a test configures the reference, then
 * Twin::Generate or Twin::Reload brings the set to the same state, and Twin::Cut sends one brush
 * stroke to both and compares results, loot counter and full contents. The set must therefore be
 * generated or loaded before the first cut, and the reference's inputs must be in place before
 * that. The remaining tests pin literal expectations for range boundaries, loot intervals, grid
 * order and size, colours and rejected input.
 */
#include "grass/GrassPointSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "grass/GrassLiteralReference.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"

namespace {

using platform::Color;
using platform::Matrix4;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bitwise, so -0 against 0 or one NaN against another is a difference too.
template <class T>
bool Same(const T& a, const T& b) {
  // The whole object representation is compared, so T must have no padding bytes: their contents
  // are unspecified and could make equal values differ.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  // An empty vector may return a null data pointer, which memcmp must not be given even for zero
  // bytes, so two empty lists are settled before the call.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The values are matched to the fields of Lists by position. Several neighbours share a type, so a
// swapped pair would still compile and would load or compare the wrong list.
GrassPointSet::Lists ListsOf(const GrassLiteralReference& r) {
  return {r.positions,  r.colors,      r.indicies,  r.normals,  r.length,  r.number,
          r.number2,    r.positions2,  r.colors2,   r.indicies2, r.normals2, r.length2};
}

// Stops at the first difference and names the list, so a failure points to one field. The index
// lists are integers, where plain inequality is already exact; the float lists go through Same.
AssertionResult SameLists(const GrassPointSet::Lists& got, const GrassLiteralReference& want) {
  const GrassPointSet::Lists w = ListsOf(want);
  if (got.number != w.number || got.number2 != w.number2)
    return AssertionFailure() << "counts " << got.number << "/" << got.number2 << " want " << w.number << "/" << w.number2;
  if (!Same(got.positions, w.positions)) return AssertionFailure() << "positions differ";
  if (!Same(got.colors, w.colors)) return AssertionFailure() << "colors differ";
  if (got.indicies != w.indicies) return AssertionFailure() << "indicies differ";
  if (!Same(got.normals, w.normals)) return AssertionFailure() << "normals differ";
  if (!Same(got.length, w.length)) return AssertionFailure() << "length differs";
  if (!Same(got.positions2, w.positions2)) return AssertionFailure() << "positions2 differ";
  if (!Same(got.colors2, w.colors2)) return AssertionFailure() << "colors2 differ";
  if (got.indicies2 != w.indicies2) return AssertionFailure() << "indicies2 differ";
  if (!Same(got.normals2, w.normals2)) return AssertionFailure() << "normals2 differ";
  if (!Same(got.length2, w.length2)) return AssertionFailure() << "length2 differs";
  return AssertionSuccess();
}

// One field held both ways; every call goes to both and every observable is compared.
struct Twin {
  GrassPointSet set;
  GrassLiteralReference ref;
  // Passed by reference to set.Cut, which updates it. The reference keeps its own counter, and the
  // two must agree after each stroke.
  int counter = 0;  // the set's currentCountNeetLoot

  // Takes everything but the patch size from the reference, so a test configures only ref and both
  // sides get equal input. A failed ASSERT returns from this function alone, leaving the reference
  // without a grid.
  void Generate(float sx, float sz) {
    GrassPointSet::GridSpec layout;
    layout.densityX = ref.densityX, layout.densityZ = ref.densityZ, layout.sizeX = sx, layout.sizeZ = sz;
    layout.heightmap = ref.heightmap, layout.heightmapWidth = ref.heightmapWidth;
    layout.heightmapHeight = ref.heightmapHeight, layout.colorBg = ref.color_bg;
    ASSERT_EQ(set.Generate(layout), GrassPointSet::BuildError::None);
    ref.GenerateGrid(sx, sz);
  }
  // Restores the set from the reference's lists, as a restart would from the save file.
  void Reload() {
    // Only the set is replaced; the reference carries on untouched. The counter is not part of
    // Lists, so it has to be copied separately or the next loot would fall on a different cut.
    ASSERT_EQ(set.Load(ListsOf(ref)), GrassPointSet::BuildError::None);
    counter = ref.currentCountNeetLoot;
  }

  AssertionResult Cut(Vector3 hit, float radius) {
    // The reference accumulates loot, effects, events and cut points over its lifetime, while the
    // set reports one call at a time. These sizes mark where this call's share begins.
    const size_t lootBefore = ref.lootSpawned.size(), effectsBefore = ref.effectsSpawned.size();
    const int eventsBefore = ref.eventsRaised, cutBefore = ref.number2;
    const auto& r = set.Cut(hit, radius, ref.localToWorld, ref.needCoundCreateLoot, counter);
    ref.Cutter(hit, radius);
    const bool refCut = ref.eventsRaised != eventsBefore;
    // A stroke that cuts something must raise exactly one event and spawn exactly one effect,
    // however many points fall; a stroke that cuts nothing must do neither.
    if (r.anyCut != refCut || ref.eventsRaised - eventsBefore > 1 || ref.effectsSpawned.size() - effectsBefore != (refCut ? 1u : 0u))
      return AssertionFailure() << "anyCut " << r.anyCut << " reference events " << ref.eventsRaised - eventsBefore;
    if (refCut && (!Same(r.lastPosition, ref.effectsSpawned.back().position) || !Same(r.lastColor, ref.effectsSpawned.back().color)))
      return AssertionFailure() << "effect position or colour differs";
    if (r.loot.size() != ref.lootSpawned.size() - lootBefore) return AssertionFailure() << "loot count " << r.loot.size();
    // Loot is compared pairwise from lootBefore onward, so the order of release matters as well as
    // the amount.
    for (size_t i = 0; i < r.loot.size(); ++i) {
      const auto& want = ref.lootSpawned[lootBefore + i];
      if (!Same(r.loot[i].position, want.position) || !Same(r.loot[i].color, want.color))
        return AssertionFailure() << "loot " << i << " differs";
    }
    if (counter != ref.currentCountNeetLoot) return AssertionFailure() << "loot counter " << counter;
    // If the reference's cut count ever shrank, the negative difference would become a huge size_t
    // and fail here, before the loop below indexes by it.
    if (r.cutIds.size() != static_cast<size_t>(ref.number2 - cutBefore) || r.cutPositions.size() != r.cutIds.size())
      return AssertionFailure() << "cut " << r.cutIds.size() << " points, reference " << ref.number2 - cutBefore;
    // Cut points are appended in cut order, so the j-th reported id must be the reference's entry
    // cutBefore + j. Position(id) stays in local space, while cutPositions holds the same point in
    // world space.
    for (size_t j = 0; j < r.cutIds.size(); ++j) {
      const uint32_t id = r.cutIds[j];
      const Vector3 local = ref.positions2[cutBefore + j];
      if (!set.IsCut(id) || !Same(set.Position(id), local) ||
          !Same(r.cutPositions[j], ref.localToWorld.MultiplyPoint3x4(local)))
        return AssertionFailure() << "cut id " << id << " does not match the reference's cut point";
    }
    // The report alone could be right while the stored lists are not, so each stroke ends with a
    // comparison of the complete state, including strokes that cut nothing.
    return SameState();
  }

  // Compares what can be read without changing either side: the counts, the materialized lists and
  // a few picks by index.
  AssertionResult SameState() const {
    if (set.UncutCount() != ref.number || set.CutCount() != ref.number2 || set.GetAllPoint() != ref.GetAllPoint())
      return AssertionFailure() << "counts differ";
    if (auto same = SameLists(set.Materialize(), ref); !same) return same;
    const int n = ref.number;
    if (n == 0) {
      // With no uncut point left there is nothing to pick, so the set must return an empty result
      // for index 0; the reference is not asked.
      if (set.GetRandomPos(0, ref.localToWorld)) return AssertionFailure() << "random position on an empty field";
      return AssertionSuccess();
    }
    // Samples both ends and two inner places of the uncut list: for n = 10 the indices are 0, 3, 5
    // and 9, for n = 1 it is 0 four times. All lie below n, so the result can be dereferenced.
    for (int r : {0, n / 3, n / 2, n - 1}) {
      if (!Same(*set.GetRandomPos(r, ref.localToWorld), ref.GetRandomPos(r)))
        return AssertionFailure() << "random position " << r << " differs";
    }
    return AssertionSuccess();
  }
};

// A quarter of the draws are the identity, a quarter a pure translation, and half a full placement
// with rotation and uneven scale.
Matrix4 RandomMatrix(std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  // The magnitude runs from 0.25 to 3 with either sign. Zero is excluded, so the patch never
  // collapses onto a plane, while negative values mirror it.
  auto scale = [&] { return (u(rng) < 0 ? -1.0f : 1.0f) * (0.25f + 2.75f * std::fabs(u(rng))); };
  switch (rng() % 4) {
    case 0: return Matrix4::Identity();
    case 1: return Matrix4::Translate({50 * u(rng), 5 * u(rng), 50 * u(rng)});
    default:
      return Matrix4::TRS({50 * u(rng), 5 * u(rng), 50 * u(rng)}, Quaternion::Euler(180 * u(rng), 180 * u(rng), 180 * u(rng)),
                          {scale(), scale(), scale()});
  }
}

// Randomized fields, matrices and brush paths: the set must agree with the list algorithm
// on every observable after every call, including across a reload from the saved lists.
TEST(GrassPointSetTest, AgreesWithListAlgorithmOnRandomFieldsAndPaths) {
  // Runs from a brush that needs a direct hit to one that covers the whole field: even halved
  // below, 1e6 exceeds any distance these placements can produce.
  const float kRadii[] = {0.0f, 0.05f, 0.3f, 0.71f, 1.5f, 4.0f, 1e6f};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    Twin t;
    t.ref.densityX = 1 + rng() % 12;
    t.ref.densityZ = 1 + rng() % 12;
    // Sizes from 0.3 to 6.3 are mostly fractional, which exercises the rounding up of the patch
    // size and points beyond its nominal edge.
    const float sx = 0.3f + 6 * u(rng), sz = 0.3f + 6 * u(rng);
    if (seed % 3 == 0) {
      t.ref.heightmap = [](int px, int pz) {
        // Generation can ask for a pixel just past the image, so the reader clamps to the 8 by 6
        // range declared below.
        px = std::clamp(px, 0, 7), pz = std::clamp(pz, 0, 5);
        return Color(px / 7.0f, pz / 5.0f, 0.5f, 0.25f + px * 0.05f);
      };
      t.ref.heightmapWidth = 8, t.ref.heightmapHeight = 6;
    } else {
      t.ref.color_bg = Color(u(rng), u(rng), u(rng), 1);
    }
    t.ref.localToWorld = RandomMatrix(rng);
    // Values of 0 and below are included because they are accepted and release loot on each cut,
    // just as 1 does.
    const int lootEvery[] = {-1, 0, 1, 2, 5, 7};
    t.ref.needCoundCreateLoot = lootEvery[rng() % 6];
    t.Generate(sx, sz);
    ASSERT_TRUE(t.SameState());
    if (seed % 4 == 1) {
      // A restored field need not be in grid order: the list order is whatever was saved.
      std::vector<size_t> order(t.ref.positions.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), rng);
      // The same permutation is applied to all four lists so that each point keeps its own colour,
      // normal and length. The index list stays 0, 1, 2 and so on, since Load refuses any other
      // sequence. The copy is needed because writing in place would overwrite entries still to be
      // read.
      auto shuffled = [&](auto& list) {
        auto copy = list;
        for (size_t i = 0; i < order.size(); ++i) list[i] = copy[order[i]];
      };
      shuffled(t.ref.positions), shuffled(t.ref.colors), shuffled(t.ref.normals), shuffled(t.ref.length);
      // Until this call the set still holds the grid order, so the two sides would disagree on any
      // comparison.
      ASSERT_NO_FATAL_FAILURE(t.Reload());
    }

    Vector3 local{(u(rng) - 0.5f) * sx, 0, (u(rng) - 0.5f) * sz};
    // The brush lives outside the loop so that the repeat case can reuse the previous stroke.
    // Repeats matter because a point skipped behind a cut neighbour falls only on a later call.
    Vector3 hit;
    float radius = 1;
    for (int call = 0; call < 80; ++call) {
      // One stroke in ten repeats the last, two in ten aim at the range boundary and the rest
      // walk. On call 0 there is nothing to repeat, so kind 0 becomes a boundary stroke, or a walk
      // if the field is empty.
      const uint32_t kind = rng() % 10;
      if (kind == 0 && call > 0) {
        // the same call again
      } else if (kind <= 2 && t.ref.number > 0) {
        // A radius exactly reaching an uncut point (or just short of it): the boundary.
        const Vector3 target = t.ref.localToWorld.MultiplyPoint3x4(t.ref.positions[rng() % t.ref.number]);
        // Kind 1 puts the brush exactly on the point, giving radius 0; otherwise it is moved up to
        // 1.5 along each axis.
        hit = target + Vector3{u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f} * (kind == 1 ? 0.0f : 3.0f);
        radius = Vector3::Distance(hit, target);
        // One float step less should just miss the target. A radius of 0 stays 0 here, so a brush
        // on the spot is unaffected.
        if (rng() % 3 == 0) radius = std::nextafter(radius, 0.0f);
      } else {
        // A random walk over and a little beyond the patch, at varying heights.
        local += Vector3{u(rng) - 0.5f, 0, u(rng) - 0.5f} * 0.8f;
        // The patch reaches about half its size to each side of the origin, so limits of a full
        // size let the walk leave it without drifting away for good.
        local.x = std::clamp(local.x, -sx, sx), local.z = std::clamp(local.z, -sz, sz);
        hit = t.ref.localToWorld.MultiplyPoint3x4(local) + Vector3{0, 2 * u(rng) - 1, 0};
        radius = kRadii[rng() % 7] * (rng() % 4 == 0 ? 1.0f : 0.5f + u(rng));
      }
      ASSERT_TRUE(t.Cut(hit, radius)) << "call " << call;
      // Restoring midway makes the remaining 39 strokes run on loaded state, with cut points and a
      // partly filled loot counter, and not only on generated state.
      if (call == 40) {
        ASSERT_NO_FATAL_FAILURE(t.Reload());
      }
    }
  }
}

// Rows: loaded points (identity placement), one brush, and which list indices the first
// and the second identical call cut.
struct BoundaryCase {
  const char* name;
  std::vector<Vector3> points;
  Vector3 hit;
  float radius;
  std::vector<int> firstCut;   // indices into `points`
  std::vector<int> secondCut;
};

TEST(GrassPointSetTest, CutsExactlyThePointsTheBoundaryRulesSelect) {
  // Far-away entries between the interesting ones keep a point from being spared merely because
  // its predecessor was cut. With height 1 and radius 1.5 the reach is about 1.11803, so 1.1 and
  // 1.118 are cut while 1.15 and 1.119 are not. With points 0, 1 and 2 all in range, 0 is cut, 1
  // waits and 2 is cut; the second call takes 1. In the last row, point 6 likewise waits behind
  // point 5.
  const BoundaryCase cases[] = {
      {"exactly at the radius is cut, a hair beyond is not", {{3, 0, 4}, {10, 0, 0}, {3, 0, 4.000001f}}, {0, 0, 0}, 5,
       {0}, {}},
      {"zero radius cuts only a point on the spot", {{1, 0, 1}, {7, 0, 7}, {1, 0, 1.0000001f}}, {1, 0, 1}, 0, {0}, {}},
      {"distance is 3D: from 1 above with 1.5 the reach is sqrt(1.25)",
       {{1.1f, 0, 0}, {9, 0, 0}, {1.15f, 0, 0}, {9, 0, 1}, {0, 0, 1.118f}, {9, 0, 2}, {0, 0, -1.119f}}, {0, 1, 0}, 1.5f,
       {0, 4}, {}},
      {"neighbours in range: only the first moves per call", {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {5, 0, 0}},
       {0, 0, 0}, 1, {0, 2}, {1}},
      {"a waiting point out of range does not make its successor wait", {{0, 0, 0}, {5, 0, 0}, {0.1f, 0, 0}},
       {0, 0, 0}, 1, {0, 2}, {}},
      {"nothing in range changes nothing", {{0, 0, 0}}, {50, 0, 0}, 1, {}, {}},
      {"NaN radius cuts nothing", {{0, 0, 0}}, {0, 0, 0}, kNaN, {}, {}},
      {"non-finite points are never in range, not even of an infinite radius (0 x inf in the transform)",
       {{kNaN, 0, 0}, {9, 0, 0}, {kInf, 0, 0}, {9, 0, 1}, {0, kInf, 0}, {9, 0, 2}, {0, 0, 0}}, {0, 0, 0}, kInf,
       {1, 3, 5}, {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Twin t;
    t.ref.localToWorld = Matrix4::Identity();
    // The points go into the reference's lists directly and reach the set through Reload, since no
    // generated grid would contain these positions. Post-incrementing number yields the sequential
    // indices Load requires.
    for (const Vector3& p : c.points) {
      t.ref.indicies.push_back(t.ref.number++);
      t.ref.positions.push_back(p);
      t.ref.colors.push_back(Color(p.x, p.z, 0.5f, 1));
      t.ref.normals.push_back({0, 1, 0});
      t.ref.length.push_back({1, 1});
    }
    ASSERT_NO_FATAL_FAILURE(t.Reload());
    // The same stroke is made twice on one field, so the second expectation applies to what the
    // first left standing.
    for (const auto* expected : {&c.firstCut, &c.secondCut}) {
      const int before = t.set.CutCount();
      ASSERT_TRUE(t.Cut(c.hit, c.radius));
      const auto lists = t.set.Materialize();
      // Turns newly cut positions back into indices of the case. The points of a case are bitwise
      // distinct, so each gives one index, and bitwise matching would also identify a NaN point.
      // Comparing the vectors checks cut order too.
      std::vector<int> cut;
      for (int j = before; j < lists.number2; ++j) {
        for (size_t i = 0; i < c.points.size(); ++i)
          if (Same(lists.positions2[j], c.points[i])) cut.push_back(static_cast<int>(i));
      }
      EXPECT_EQ(cut, *expected);
    }
  }
}

// 24 points alternating in and out of range, so one call cuts 12 (none waits behind a
// cut neighbour). Rows: needCoundCreateLoot, which cut points (1-based) release loot, and
// the counter left behind.
TEST(GrassPointSetTest, ReleasesLootEveryNeededCountInCutOrder) {
  struct Row {
    int need;
    std::vector<int> lootAt;
    int counterAfter;
  };
  // With 12 cuts and a need of 5, loot falls on cuts 5 and 10 and two cuts remain counted. A need
  // of 13 is never reached, leaving 12. Needs of 0 and -3 act like 1: loot each time, counter back
  // at 0.
  const Row rows[] = {{5, {5, 10}, 2}, {12, {12}, 0}, {13, {}, 12}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0},
                      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0}, {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0}};
  GrassPointSet::Lists lists;
  for (int i = 0; i < 24; ++i) {
    const bool in = i % 2 == 0;
    // Even entries lie between 0 and 0.22, well inside the radius of 1; odd ones start at 101.
    lists.positions.push_back({in ? 0.01f * i : 100.0f + i, 0, 0});
    lists.colors.push_back(Color(i / 24.0f, 0, 1, 1));
    lists.indicies.push_back(i);
    lists.normals.push_back({0, 1, 0});
    lists.length.push_back({1, 1});
  }
  lists.number = 24;
  // The offset separates local from world space: the brush at x = 10 reaches points stored near x
  // = 0, and results left in local space would fail.
  const Matrix4 place = Matrix4::Translate({10, 0, 0});
  for (const Row& row : rows) {
    SCOPED_TRACE("needCoundCreateLoot " + std::to_string(row.need));
    GrassPointSet set;
    ASSERT_EQ(set.Load(lists), GrassPointSet::BuildError::None);
    int counter = 0;
    const auto& r = set.Cut({10, 0, 0}, 1, place, row.need, counter);
    ASSERT_TRUE(r.anyCut);
    ASSERT_EQ(r.cutIds.size(), 12u);
    EXPECT_EQ(counter, row.counterAfter);
    ASSERT_EQ(r.loot.size(), row.lootAt.size());
    for (size_t i = 0; i < r.loot.size(); ++i) {
      // Only even list entries are cut, so the k-th cut is entry 2 * (k - 1): the fifth is 8 and
      // the twelfth, the last one reported, is 22.
      const int listIndex = 2 * (row.lootAt[i] - 1);
      EXPECT_TRUE(Same(r.loot[i].position, place.MultiplyPoint3x4(lists.positions[listIndex])));
      EXPECT_TRUE(Same(r.loot[i].color, lists.colors[listIndex]));
    }
    EXPECT_TRUE(Same(r.lastPosition, place.MultiplyPoint3x4(lists.positions[22])));
    EXPECT_TRUE(Same(r.lastColor, lists.colors[22]));
  }
}

// The order is fixed by a few samples: whole units of z advance fastest, so entry 1 is at z = -4,
// and only after ten of them does entry 10 move by the 0.1 spacing to -4.9. The grid starts at
// minus half the size and ends one spacing short of plus half. Values that involve a tenth are
// compared with tolerance, the others exactly.
TEST(GrassPointSetTest, GeneratesTheTenByTenGridInListOrder) {
  Twin t;
  t.ref.color_bg = Color(0.2f, 0.6f, 0.1f, 1);
  t.Generate(10, 10);
  const auto lists = t.set.Materialize();
  ASSERT_EQ(lists.number, 10000);
  EXPECT_EQ(t.set.GetAllPoint(), 10000);
  EXPECT_TRUE(Same(lists.positions[0], Vector3{-5, 0, -5}));
  EXPECT_TRUE(Same(lists.positions[1], Vector3{-5, 0, -4}));
  EXPECT_FLOAT_EQ(lists.positions[10].z, -4.9f);
  EXPECT_EQ(lists.positions[10].x, -5.0f);
  EXPECT_FLOAT_EQ(lists.positions.back().x, 4.9f);
  EXPECT_FLOAT_EQ(lists.positions.back().z, 4.9f);
  EXPECT_TRUE(Same(lists.colors[1234], Color(0.2f, 0.6f, 0.1f, 1)));
  EXPECT_TRUE(SameLists(lists, t.ref));
}

// Rows: densities and patch sizes against the generated count.
TEST(GrassPointSetTest, GeneratesDensityTimesRoundedUpSizes) {
  struct Row {
    int dX, dZ;
    float sx, sz;
    int count;
  };
  // A size of 10.5 counts as 11, giving 10 * 10 * 11 * 10 = 11000, and 0.2 counts as 1, giving 3 *
  // 2 * 1 * 7 = 42. Zero or negative densities and sizes, and a NaN size, are not errors:
  // Twin::Generate still demands BuildError::None, and the field is simply empty.
  const Row rows[] = {{10, 10, 10, 10, 10000}, {10, 10, 10.5f, 10, 11000}, {3, 2, 0.2f, 7, 42}, {1, 1, 1, 1, 1},
                      {0, 10, 10, 10, 0},      {10, -1, 10, 10, 0},        {10, 10, 0, 10, 0}, {10, 10, -3, 10, 0},
                      {10, 10, 10, kNaN, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.dX) + "x" + std::to_string(row.dZ) + " on " + std::to_string(row.sx) + "x" +
                 std::to_string(row.sz));
    Twin t;
    t.ref.densityX = row.dX, t.ref.densityZ = row.dZ;
    t.Generate(row.sx, row.sz);
    EXPECT_EQ(t.set.GetAllPoint(), row.count);
    EXPECT_TRUE(t.SameState());
  }
}

// The set only reports: the grass field, which knows the object, logs.
TEST(GrassPointSetTest, RefusesAGridTooLargeToCount) {
  platform::LogCapture log;
  GrassPointSet set;
  // At one point per unit, 1e5 by 1e5 is already 10^10 points, and an infinite size has no integer
  // count at all. GridCount answers -1 for these, and Generate must leave the set empty.
  for (float size : {1e5f, 3e7f, kInf}) {
    GrassPointSet::GridSpec layout;
    layout.sizeX = layout.sizeZ = size;
    EXPECT_EQ(GrassPointSet::GridCount(layout), -1) << size;
    EXPECT_EQ(set.Generate(layout), GrassPointSet::BuildError::TooManyPoints) << size;
    EXPECT_EQ(set.GetAllPoint(), 0);
  }
  EXPECT_TRUE(log.Lines().empty()) << "the field that asked logs it, once";

  // The bound is on the points, not on the counter's width: a grid that would fit 32 bits
  // but not a device's memory is refused too, before anything is allocated.
  struct Edge {
    int dX, dZ;
    float sx, sz;
    int64_t count;
  };
  // Exactly 2,000,000 points pass. A side of 1000.5 rounds up to 1001 and gives 2,002,000, which
  // is refused, as are 100 * 100 * 15 * 14 = 2,100,000 and 100000 * 10 * 12 * 10 = 120,000,000.
  for (const Edge& e : {Edge{1, 1, 2000, 1000, 2'000'000}, Edge{1, 1, 2000, 1000.5f, -1},
                        Edge{100, 100, 15, 14, -1}, Edge{100000, 10, 12, 10, -1}}) {
    GrassPointSet::GridSpec layout;
    layout.densityX = e.dX, layout.densityZ = e.dZ;
    layout.sizeX = e.sx, layout.sizeZ = e.sz;
    EXPECT_EQ(GrassPointSet::GridCount(layout), e.count) << e.dX << " " << e.sx << " x " << e.sz;
  }
  GrassPointSet::GridSpec tooMany;
  tooMany.densityX = 100000;
  tooMany.sizeX = 12, tooMany.sizeZ = 10;
  EXPECT_EQ(set.Generate(tooMany), GrassPointSet::BuildError::TooManyPoints);
}

// Each point reads the pixel under it and stores it in linear space; on a patch of a
// fractional size the last points read one column past the image, which the reader clamps.
TEST(GrassPointSetTest, ColoursGeneratedPointsFromTheHeightmapInLinearSpace) {
  // Declared before the twin because the reader stored in it keeps a reference to this vector. The
  // set and the reference share that reader, so reads from both end up here.
  std::vector<std::pair<int, int>> reads;
  Twin t;
  t.ref.densityX = t.ref.densityZ = 2;
  t.ref.heightmapWidth = 4, t.ref.heightmapHeight = 3;
  t.ref.heightmap = [&reads](int px, int pz) {
    reads.emplace_back(px, pz);
    // Green encodes the column and blue the row, so a colour shows which pixel was read. Only the
    // row is clamped; a column of 4 gives a green of 1.
    return Color(0.5f, px / 4.0f, std::min(pz, 2) / 2.0f, 0.7f);
  };
  t.Generate(1.5f, 3);
  const auto lists = t.set.Materialize();
  ASSERT_EQ(lists.number, 2 * 2 * 2 * 3);
  // Point 0 sits at the patch's corner: pixel (0, 0), gamma 0.5 -> linear 0.2140.
  EXPECT_NEAR(lists.colors[0].r, 0.214041f, 1e-5f);
  EXPECT_EQ(lists.colors[0].g, 0.0f);
  // Alpha is stored as read; only the colour channels are converted from gamma to linear.
  EXPECT_EQ(lists.colors[0].a, 0.7f);
  EXPECT_TRUE(Same(lists.colors[5], Color(0.5f, 0, 1, 0.7f).Linear()));  // (x 0, k 1, z 2): row floor(2.5/3*3) = 2
  // Valid columns are 0 to 3, so a maximum of 4 proves that generation passes the overrun on to
  // the reader without clamping it first.
  int maxPx = 0;
  for (auto [px, pz] : reads) maxPx = std::max(maxPx, px);
  EXPECT_EQ(maxPx, 4);  // x 1 + i 1/2 over 1.5 reaches the image's width
  EXPECT_TRUE(SameLists(lists, t.ref));
}

// Rows: one damage to otherwise good lists, and the error it must give.
TEST(GrassPointSetTest, RejectsListsThatDoNotDescribeOnePointSet) {
  // Three uncut and three cut points with matching counts and indices: the baseline that must
  // load, so that a later refusal can only come from the row's damage.
  GrassPointSet::Lists good;
  for (int i = 0; i < 3; ++i) {
    good.positions.push_back({float(i), 0, 0}), good.colors.push_back({}), good.indicies.push_back(i);
    good.normals.push_back({0, 1, 0}), good.length.push_back({1, 1});
    good.positions2.push_back({float(i), 0, 1}), good.colors2.push_back({}), good.indicies2.push_back(i);
    good.normals2.push_back({0, 1, 0}), good.length2.push_back({1, 1});
  }
  good.number = good.number2 = 3;
  using E = GrassPointSet::BuildError;
  struct Row {
    const char* name;
    void (*damage)(GrassPointSet::Lists&);
    E error;
  };
  // Counts must equal the list lengths, and the parallel lists must be equally long. Each index
  // list must read exactly 0, 1, 2: the swap gives 2, 1, 0, which names the same points and is
  // still refused.
  const Row rows[] = {
      {"uncut count off", [](GrassPointSet::Lists& l) { l.number = 4; }, E::ListLengthMismatch},
      {"negative cut count", [](GrassPointSet::Lists& l) { l.number2 = -3; }, E::ListLengthMismatch},
      {"a colour missing", [](GrassPointSet::Lists& l) { l.colors.pop_back(); }, E::ListLengthMismatch},
      {"a cut length missing", [](GrassPointSet::Lists& l) { l.length2.pop_back(); }, E::ListLengthMismatch},
      {"index beyond the list", [](GrassPointSet::Lists& l) { l.indicies[1] = 7; }, E::IndexListNotSequential},
      {"cut indices out of order", [](GrassPointSet::Lists& l) { std::swap(l.indicies2[0], l.indicies2[2]); },
       E::IndexListNotSequential},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::LogCapture log;
    GrassPointSet set;
    // Filling the set first gives the later count meaning: a refused load must drop the six points
    // already held and leave the set empty, not keep the earlier state.
    ASSERT_EQ(set.Load(good), E::None);
    GrassPointSet::Lists bad = good;
    row.damage(bad);
    EXPECT_EQ(set.Load(bad), row.error);
    EXPECT_EQ(set.GetAllPoint(), 0);
    EXPECT_TRUE(log.Lines().empty()) << "the field that asked logs it, once";
  }
}

}  // namespace
