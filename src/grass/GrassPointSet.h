#pragma once
// The points of one grass field and their cut state, stored so that a cut costs in
// proportion to the points near the brush while every observable list keeps exactly the
// order the plain list algorithm would leave: the uncut list is the build order minus the
// cut points, the cut list is the order of cutting.
//
// Every point has a stable id: its index in the build order (grid order when generated;
// when loaded, the uncut list followed by the cut list). Ids index the renderer's instance
// buffer, which keeps one cut flag per point.
//
// Call sequence from the grass field:
//   creation:  set.Load(lists) for a restored field, else set.Generate(layout); check the
//              result; then number = set.UncutCount(), number2 = set.CutCount().
//   each cut:  const auto& r = set.Cut(terrainHit, brushSize, localToWorld,
//                                      needCoundCreateLoot, currentCountNeetLoot);
//              if (!r.anyCut) return;
//              for each r.loot in order: spawn the loot template at .position and call
//                SetColorCoast(.color, levelGrass);
//              number/number2 from the set; flag r.cutIds as cut in the instance buffer;
//              raise OnStartGrassCut; spawn the cutting effect at r.lastPosition tinted
//              r.lastColor.
//   key drop:  set.GetRandomPos(Random::Int(0, set.UncutCount()), localToWorld).
//   saving:    set.Materialize() gives the ten lists and both counts in list order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "grass/GrassAliveIndex.h"
#include "grass/GrassCellGrid.h"
#include "platform/core/Color.h"
#include "platform/core/Matrix4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class GrassPointSet {
 public:
  // Reads pixel (column px, row pz from the bottom) of the heightmap in gamma space. The
  // indices come straight from the grid formula: on a patch whose size is not a whole
  // number they can reach one past the last column or row, so the reader must clamp.
  using PixelReader = std::function<platform::Color(int px, int pz)>;

  struct GridSpec {
    int densityX = 10;
    int densityZ = 10;
    float sizeX = 0;  // x and z sizes of the local bounds of the field's editor mesh
    float sizeZ = 0;
    PixelReader heightmap;  // empty: every point takes colorBg
    int heightmapWidth = 0;
    int heightmapHeight = 0;
    platform::Color colorBg;
  };

  // Both point sets as parallel lists, the shape of the save record.
  struct Lists {
    std::vector<platform::Vector3> positions;
    std::vector<platform::Color> colors;
    std::vector<int32_t> indicies;
    std::vector<platform::Vector3> normals;
    std::vector<platform::Vector2> length;
    int32_t number = 0;
    int32_t number2 = 0;
    std::vector<platform::Vector3> positions2;
    std::vector<platform::Color> colors2;
    std::vector<int32_t> indicies2;
    std::vector<platform::Vector3> normals2;
    std::vector<platform::Vector2> length2;
  };

  struct LootSpawn {
    platform::Vector3 position;  // world position of the point that completed the count
    platform::Color color;       // that point's colour
  };

  // What one cut did. The spans stay valid until the next Cut, Generate or Load.
  struct CutReport {
    bool anyCut = false;
    platform::Vector3 lastPosition;  // world position of the last point cut
    platform::Color lastColor;
    std::span<const uint32_t> cutIds;                // in cutting order; also the changed ids
    std::span<const platform::Vector3> cutPositions;  // world position of each, same order
    std::span<const LootSpawn> loot;                  // loot pieces due, in order
  };

  // The most points one field may hold. A point costs about 70 bytes on the CPU side
  // (measured headless: a field of 1,980,576 points adds 138 MB) and its instance on the GPU
  // besides; two million points stay within what a phone gives a game while leaving five
  // times the largest field the levels hold today (388,080).
  static constexpr int64_t kMaxPoints = 2'000'000;

  enum class BuildError {
    None,
    TooManyPoints,          // more than kMaxPoints, or a patch too large to count
    ListLengthMismatch,     // parallel lists of one set differ in length, or from its count
    IndexListNotSequential  // an index list is not 0, 1, 2, ...
  };

  // How many points Generate(layout) makes; -1 when that is more than a set can hold.
  static int64_t GridCount(const GridSpec& layout);
  // What a BuildError means, for the caller's log line.
  static const char* ErrorText(BuildError error);

  // Fills a fresh uncut grid. Densities below 1 or a size not above 0 give no points.
  // Failures are returned, not logged: the field that asked knows its object and file.
  [[nodiscard]] BuildError Generate(const GridSpec& layout);
  // Takes both sets in their saved orders. Bad lists leave the set empty.
  [[nodiscard]] BuildError Load(const Lists& lists);

  // Moves every uncut point within brushSize (3D, inclusive) of terrainHit to the cut set,
  // except a point whose predecessor in the uncut list was cut by this same call: that one
  // waits for the next call, as in the list algorithm. Counts loot in currentCountNeetLoot.
  // No allocation once the scratch buffers have grown to the largest cut seen.
  const CutReport& Cut(platform::Vector3 terrainHit, float brushSize, const platform::Matrix4& localToWorld,
                       int needCoundCreateLoot, int& currentCountNeetLoot);

  int UncutCount() const { return static_cast<int>(alive_.Count()); }
  int CutCount() const { return static_cast<int>(cutOrder_.size()); }
  int GetAllPoint() const { return static_cast<int>(positions_.size()); }

  // The id of the r-th uncut point in list order (the list algorithm's positions[r]).
  // r must be in [0, UncutCount()).
  uint32_t GetRandomIndexPoint(int r) const;
  // World position of the r-th uncut point; none when r is not in [0, UncutCount()),
  // which is always the case once every point is cut.
  std::optional<platform::Vector3> GetRandomPos(int r, const platform::Matrix4& localToWorld) const;

  bool IsCut(uint32_t id) const { return !alive_.Alive(id); }
  platform::Vector3 Position(uint32_t id) const { return positions_[id]; }
  platform::Color PointColor(uint32_t id) const { return colors_[id]; }
  platform::Vector3 Normal(uint32_t id) const { return normals_[id]; }
  platform::Vector2 Length(uint32_t id) const { return length_[id]; }

  // The ten lists and both counts exactly as the list algorithm would hold them.
  Lists Materialize() const;
  // The same order without the lists: f(id) for every uncut point in uncut-list order,
  // and the ids of the cut list in its order.
  template <class F>
  void ForEachUncut(F&& f) const {
    alive_.ForEachAlive(f);
  }
  std::span<const uint32_t> CutOrder() const { return cutOrder_; }
  // The uncut ids in the order of ForEachUncut, a few at a time.
  GrassAliveIndex::Cursor UncutCursor() const { return GrassAliveIndex::Cursor(alive_); }

  size_t MemoryBytes() const;

 private:
  // Per-point values that are often the same for every point (generated normals and
  // lengths, flat-coloured fields) are stored once.
  template <class T>
  struct Attribute {
    std::vector<T> values;
    bool uniform = true;
    T operator[](uint32_t id) const { return values[uniform ? 0 : id]; }
    void Assign(std::vector<T> v);  // collapses to one value when all are equal bitwise
    size_t MemoryBytes() const { return values.capacity() * sizeof(T); }
  };

  struct Hit {
    uint32_t id;
    platform::Vector3 world;
  };

  void Clear();
  void Index(uint32_t aliveCount);

  std::vector<platform::Vector3> positions_;  // by id, local space
  Attribute<platform::Color> colors_;
  Attribute<platform::Vector3> normals_;
  Attribute<platform::Vector2> length_;
  GrassAliveIndex alive_;
  GrassCellGrid grid_;
  std::vector<uint32_t> cutOrder_;  // ids in the order they joined the cut list

  // Scratch reused by every Cut.
  std::vector<Hit> hits_;  // candidates; only a prefix is valid during a cut
  std::vector<uint32_t> cutIds_;
  std::vector<platform::Vector3> cutPositions_;
  std::vector<LootSpawn> loot_;
  CutReport report_;
};
