#include "platform/render/PointCloud.h"

#include "platform/render/GrassLod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

namespace platform::testing {
namespace {

// A square grid of `side` x `side` points, 0.1 apart.
std::shared_ptr<PointCloud> Grid(int side) {
  auto cloud = PointCloud::Create(static_cast<uint32_t>(side * side));
  for (int x = 0; x < side; ++x)
    for (int z = 0; z < side; ++z) {
      uint32_t id = static_cast<uint32_t>(x * side + z);
      cloud->SetPoint(id, {x * 0.1f, 0, z * 0.1f}, {0.2f, 0.5f, 0.1f, 1}, Vector3::Up(), {1, 1 + id % 3 * 0.1f});
    }
  return cloud;
}

Vector3 SlotPosition(const PointCloud& c, uint32_t slot) {
  const float* p = c.Instances()[slot].position;
  return {p[0], p[1], p[2]};
}

// Every chunk's slots hold exactly its points, uncut ones before cut ones, and each
// point's instance still carries its own data.
void ExpectConsistent(const PointCloud& cloud, const std::vector<Vector3>& positions, const std::vector<bool>& cut) {
  uint32_t covered = 0, uncut = 0;
  std::set<std::tuple<float, float, float>> seen;
  for (const auto& chunk : cloud.Chunks()) {
    ASSERT_EQ(chunk.first, covered) << "chunks tile the buffer in order";
    covered += chunk.count;
    uncut += chunk.uncut;
    for (uint32_t s = chunk.first; s < chunk.first + chunk.count; ++s) {
      Vector3 p = SlotPosition(cloud, s);
      seen.insert({p.x, p.y, p.z});
      EXPECT_LT(chunk.bounds.SqrDistance(p), 1e-10f) << "inside its chunk's box";
    }
  }
  EXPECT_EQ(covered, cloud.Count());
  EXPECT_EQ(uncut, cloud.CountOf(PointSubset::Uncut));
  EXPECT_EQ(seen.size(), cloud.Count()) << "no point lost or doubled by the swaps";
  for (uint32_t id = 0; id < cloud.Count(); ++id) {
    EXPECT_EQ(cloud.IsCut(id), cut[id]);
    EXPECT_EQ(cloud.Position(id), positions[id]);
  }
  // The slot of a point lies in the uncut or cut part of its chunk as its flag says.
  for (const auto& chunk : cloud.Chunks()) {
    for (uint32_t s = chunk.first; s < chunk.first + chunk.count; ++s) {
      Vector3 p = SlotPosition(cloud, s);
      auto it = std::find(positions.begin(), positions.end(), p);
      ASSERT_NE(it, positions.end());
      uint32_t id = static_cast<uint32_t>(it - positions.begin());
      EXPECT_EQ(s >= chunk.first + chunk.uncut, cut[id]) << "slot " << s;
    }
  }
}

TEST(PointCloud, CutsKeepChunksPartitionedThroughRandomFlips) {
  const int side = 60;  // 3,600 points, a few chunks
  auto cloud = Grid(side);
  std::vector<Vector3> positions;
  for (uint32_t id = 0; id < cloud->Count(); ++id) positions.push_back(cloud->Position(id));
  std::vector<bool> cut(cloud->Count(), false);
  // Some cut before the first arrangement, the rest after it.
  for (uint32_t id = 0; id < cloud->Count(); id += 7) {
    cloud->SetCut(id, true);
    cut[id] = true;
  }
  cloud->EnsureLayout();
  ASSERT_GT(cloud->Chunks().size(), 1u);
  ExpectConsistent(*cloud, positions, cut);
  std::mt19937 rng(7);
  std::vector<PointCloud::SlotRange> ranges;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 400; ++i) {
      uint32_t id = rng() % cloud->Count();
      bool c = rng() % 4 != 0;  // mostly cutting, some restored
      cloud->SetCut(id, c);
      cut[id] = c;
    }
    cloud->TakeDirtyRanges(ranges);
    ExpectConsistent(*cloud, positions, cut);
  }
  EXPECT_EQ(cloud->CountOf(PointSubset::Cut),
            static_cast<uint32_t>(std::count(cut.begin(), cut.end(), true)));
}

// A copy of the buffer kept up to date from the dirty ranges alone (as the renderer's
// GPU copy is) must equal the cloud's buffer after any mix of cuts, restores and moves.
TEST(PointCloud, DirtyRangesAloneKeepACopyOfTheBufferExact) {
  auto cloud = Grid(50);
  cloud->EnsureLayout();
  std::vector<PointInstance> copy(cloud->Instances(), cloud->Instances() + cloud->Count());
  uint64_t layout = cloud->LayoutVersion();
  std::mt19937 rng(11);
  std::vector<PointCloud::SlotRange> ranges;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 60; ++i) {
      uint32_t id = rng() % cloud->Count();
      switch (rng() % 4) {
        case 0: cloud->SetCut(id, false); break;
        case 1: {  // a small nudge inside its chunk
          Vector3 p = cloud->Position(id);
          cloud->SetPoint(id, p + Vector3{0, 0.01f, 0}, Color::Black(), Vector3::Up(), {1, 2});
          break;
        }
        default: cloud->SetCut(id, true);
      }
    }
    cloud->EnsureLayout();
    ASSERT_EQ(cloud->LayoutVersion(), layout) << "no point left its chunk";
    cloud->TakeDirtyRanges(ranges);
    for (const auto& r : ranges) {
      ASSERT_LE(r.first + r.count, cloud->Count());
      std::copy_n(cloud->Instances() + r.first, r.count, copy.begin() + r.first);
    }
    ASSERT_EQ(std::memcmp(copy.data(), cloud->Instances(), copy.size() * sizeof(PointInstance)), 0) << "round " << round;
  }
}

TEST(PointCloud, CutMarksOnlyTheSwappedSlotsDirtyAndRangesCoalesce) {
  auto cloud = Grid(100);
  cloud->EnsureLayout();
  uint64_t layout = cloud->LayoutVersion();
  std::vector<PointCloud::SlotRange> ranges;
  cloud->TakeDirtyRanges(ranges);
  EXPECT_TRUE(ranges.empty()) << "an arrangement leaves nothing dirty: the whole buffer goes";

  cloud->SetCut(1234, true);
  EXPECT_EQ(cloud->DirtySlotCount(), 2u) << "the cut point and the one it swapped with";
  cloud->SetCut(1234, true);  // no change, no work
  EXPECT_EQ(cloud->DirtySlotCount(), 2u);
  cloud->TakeDirtyRanges(ranges);
  uint32_t slots = 0;
  for (const auto& r : ranges) slots += r.count;
  EXPECT_LE(slots, 2u + PointCloud::kMergeGap);
  EXPECT_EQ(cloud->DirtySlotCount(), 0u);
  cloud->TakeDirtyRanges(ranges);
  EXPECT_TRUE(ranges.empty());

  // A brush of nearby points: far fewer bytes than the buffer, ranges sorted and apart.
  for (int x = 40; x < 50; ++x)
    for (int z = 40; z < 50; ++z) cloud->SetCut(static_cast<uint32_t>(x * 100 + z), true);
  cloud->TakeDirtyRanges(ranges);
  slots = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    slots += ranges[i].count;
    if (i > 0) {
      EXPECT_GT(ranges[i].first, ranges[i - 1].first + ranges[i - 1].count + PointCloud::kMergeGap);
    }
  }
  EXPECT_GE(slots, 100u);
  EXPECT_LT(slots, cloud->Count() / 10);
  EXPECT_EQ(cloud->LayoutVersion(), layout) << "cuts never force a full re-send";
}

TEST(PointCloud, MovingAPointOutOfItsChunkRearranges) {
  auto cloud = Grid(60);
  cloud->EnsureLayout();
  uint64_t layout = cloud->LayoutVersion();
  // Within its chunk: an in-place update of one slot.
  Vector3 p = cloud->Position(0);
  cloud->SetPoint(0, p + Vector3{0, 0.2f, 0}, Color::White(), Vector3::Up(), {1, 1});
  cloud->EnsureLayout();
  EXPECT_EQ(cloud->LayoutVersion(), layout);
  EXPECT_EQ(cloud->DirtySlotCount(), 1u);
  // Across the field: a new arrangement.
  cloud->SetPoint(0, {5.5f, 0, 5.5f}, Color::White(), Vector3::Up(), {1, 1});
  cloud->EnsureLayout();
  EXPECT_GT(cloud->LayoutVersion(), layout);
  EXPECT_EQ(cloud->Position(0), (Vector3{5.5f, 0, 5.5f}));
  bool found = false;
  for (const auto& c : cloud->Chunks())
    if (c.bounds.Contains({5.5f, 0, 5.5f})) found = true;
  EXPECT_TRUE(found);
}

TEST(PointCloud, PointsOnTheEdgeOfTheFieldKeepTheirChunk) {
  // Scattered fields whose extreme points sit exactly on the arranged grid's edges:
  // setting a point where it already is must never re-send the whole buffer.
  for (int seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> ux(-7.3f + seed * 0.37f, 12.1f + seed * 0.11f), uz(-3.1f - seed * 0.2f, 9.7f);
    auto cloud = PointCloud::Create(5000);
    for (uint32_t id = 0; id < cloud->Count(); ++id)
      cloud->SetPoint(id, {ux(rng), 0, uz(rng)}, Color::White(), Vector3::Up(), {1, 1});
    cloud->EnsureLayout();
    uint64_t layout = cloud->LayoutVersion();
    for (uint32_t id = 0; id < cloud->Count(); ++id) {
      cloud->SetPoint(id, cloud->Position(id), Color::White(), Vector3::Up(), {1, 1});
      cloud->EnsureLayout();
      ASSERT_EQ(cloud->LayoutVersion(), layout) << "point " << id << " at " << cloud->Position(id).x << ", "
                                                << cloud->Position(id).z;
    }
  }
}

TEST(PointCloud, FirstSlotsOfAChunkSpreadOverIt) {
  // Drawing the first tenth of a chunk must thin it evenly, not draw one corner.
  auto cloud = Grid(100);
  cloud->EnsureLayout();
  const auto& chunk = cloud->Chunks()[cloud->Chunks().size() / 2];
  uint32_t n = chunk.uncut / 10;
  Bounds spread = Bounds::FromMinMax(SlotPosition(*cloud, chunk.first), SlotPosition(*cloud, chunk.first));
  for (uint32_t s = chunk.first; s < chunk.first + n; ++s) spread.Encapsulate(SlotPosition(*cloud, s));
  EXPECT_GT(spread.Size().x, chunk.bounds.Size().x * 0.8f);
  EXPECT_GT(spread.Size().z, chunk.bounds.Size().z * 0.8f);
}

// The thinning (GrassLod) draws, per chunk, the first slots of the uncut part and lets the
// shader keep the blades ranked below the share at their distance. A point keeps its rank
// through cuts and edits, and however many cuts a chunk had, every uncut point ranked below
// a share lies in the prefix drawn for it.
TEST(PointCloud, ThinningRanksStayWithTheirPointsAndTheDrawnPrefixHoldsThemThroughCuts) {
  auto cloud = Grid(120);
  cloud->EnsureLayout();
  auto rankOf = [&](uint32_t id) -> int {
    for (uint32_t s = 0; s < cloud->Count(); ++s)
      if (SlotPosition(*cloud, s) == cloud->Position(id)) return cloud->Instances()[s].normal[3];
    return 1000;
  };
  std::vector<int> before;
  for (uint32_t id = 0; id < cloud->Count(); id += 97) before.push_back(rankOf(id));

  std::mt19937 rng(5);
  std::vector<PointCloud::Chunk> arranged = cloud->Chunks();
  for (int i = 0; i < 6000; ++i) cloud->SetCut(rng() % cloud->Count(), true);  // grass only ever gets cut
  cloud->SetPoint(97, cloud->Position(97) + Vector3{0.01f, 0, 0}, {0.3f, 0.4f, 0.1f, 1}, Vector3::Up(), {1, 1});
  size_t k = 0;
  for (uint32_t id = 0; id < cloud->Count(); id += 97) EXPECT_EQ(rankOf(id), before[k++]) << id;

  for (size_t c = 0; c < cloud->Chunks().size(); ++c) {
    const auto& chunk = cloud->Chunks()[c];
    ASSERT_EQ(chunk.count, arranged[c].count);
    for (float share : {0.02f, 0.1f, 0.3f, 0.75f}) {
      uint32_t n = GrassLod::PrefixFor(share, chunk.uncut, chunk.count);
      for (uint32_t s = chunk.first + n; s < chunk.first + chunk.uncut; ++s) {
        float rank = (cloud->Instances()[s].normal[3] + 127.5f) / 255.0f;
        ASSERT_GE(rank, share) << "chunk " << c << " slot " << s;
      }
    }
  }
}

TEST(PointCloud, StoresPointValuesAndBounds) {
  auto cloud = PointCloud::Create(3);
  cloud->SetPoint(0, {-1, 0, 2}, {0.25f, 0.5f, 1, 1}, {0, 2, 0}, {1, 0.5f});
  cloud->SetPoint(1, {3, 1, -4}, Color::Black(), Vector3::Up(), {1, 1});
  cloud->SetPoint(2, {0, -1, 0}, Color::White(), Vector3::Up(), {1, 1});
  EXPECT_EQ(cloud->LocalBounds().Min(), (Vector3{-1, -1, -4}));
  EXPECT_EQ(cloud->LocalBounds().Max(), (Vector3{3, 1, 2}));
  Color c = cloud->PointColor(0);
  EXPECT_NEAR(c.r, 0.25f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_EQ(cloud->Length(0), (Vector2{1, 0.5f}));
  EXPECT_EQ(cloud->Instances()[0].normal[1], 127) << "normals are stored unit length";
  cloud->SetCut(2, true);
  EXPECT_EQ(cloud->CountOf(PointSubset::Uncut), 2u);
  EXPECT_EQ(cloud->CountOf(PointSubset::Cut), 1u);
  EXPECT_EQ(cloud->CountOf(PointSubset::All), 3u);
}

}  // namespace
}  // namespace platform::testing
