#pragma once
// The shared instance buffer of one grass field: every point of the field once, each with
// a cut flag. The field's uncut mesh and cut mesh are two views of one cloud
// (Mesh::SetPointView), so a cut flips a few flags and the renderer re-sends only the
// instances that changed, never the whole buffer.
//
// Points are addressed by a stable id in [0, Count()). For drawing, the cloud arranges its
// instances into spatial chunks (culling, thinning with distance); inside a chunk the uncut
// instances come first, the cut ones after, each part in a fixed pseudo-random order so
// that drawing the first k of a part is an even thinning. Flipping a cut flag swaps two
// instances of one chunk: two slots become dirty. Cutting keeps the uncut part's blades of
// low thinning rank in its first slots (it only ever moves the part's last instance
// forward); a point made uncut again joins at the end of the part, where a thinned view
// reaches it only once its chunk is drawn whole.
//
// Typical use by a grass field:
//   auto cloud = PointCloud::Create(n);
//   for each id: cloud->SetPoint(id, position, colour, normal, length);
//   uncutMesh->SetPointView(cloud, PointSubset::Uncut);
//   cutMesh->SetPointView(cloud, PointSubset::Cut);
//   on every cut: for each cut id: cloud->SetCut(id, true);
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Bounds.h"

namespace platform {

enum class PointSubset { All, Uncut, Cut };

// One point as the GPU reads it: 32 bytes, colour as linear 16-bit channels, normal as
// signed 8-bit channels. normal[3] is the point's thinning rank, -127..127 (rank 0..1 is
// (value + 127.5) / 255), set when the chunks are arranged.
struct PointInstance {
  float position[3];
  float length[2];
  uint16_t color[4];
  int8_t normal[4];
};
static_assert(sizeof(PointInstance) == 32);

class PointCloud : public std::enable_shared_from_this<PointCloud> {
 public:
  struct Chunk {
    Bounds bounds;       // of its points, local space
    uint32_t first = 0;  // first slot
    uint32_t uncut = 0;  // slots [first, first + uncut) hold uncut points
    uint32_t count = 0;  // slots [first + uncut, first + count) hold cut points
  };
  struct SlotRange {
    uint32_t first = 0;
    uint32_t count = 0;
  };

  // `count` points at the origin, white, normal up, length (1, 1), all uncut.
  static std::shared_ptr<PointCloud> Create(uint32_t count);
  explicit PointCloud(uint32_t count);

  uint32_t Count() const { return static_cast<uint32_t>(cut_.size()); }
  uint32_t CountOf(PointSubset subset) const;

  // `id` < Count(). Colour is linear (as the field's lists hold it); normal need not be unit.
  void SetPoint(uint32_t id, Vector3 position, Color color, Vector3 normal, Vector2 length);
  void SetCut(uint32_t id, bool cut);
  bool IsCut(uint32_t id) const { return cut_[id] != 0; }
  Vector3 Position(uint32_t id) const;
  // As stored: 16 bits per channel.
  Color PointColor(uint32_t id) const;
  Vector2 Length(uint32_t id) const;
  // Of every point, local space; empty box at the origin for an empty cloud.
  Bounds LocalBounds() const;

  // --- Renderer side ---
  // Arranges the instances into chunks: the first time, and again after a point was moved
  // out of its chunk. Each arrangement bumps LayoutVersion (the whole buffer goes again).
  void EnsureLayout();
  uint64_t LayoutVersion() const { return layoutVersion_; }
  // Valid after EnsureLayout, until the next one.
  const std::vector<Chunk>& Chunks() const { return chunks_; }
  // Instances in slot order, Count() of them.
  const PointInstance* Instances() const { return instances_.data(); }
  // Hands over the slots changed since the last call (or since the last arrangement) as
  // sorted ranges, nearby slots merged so that a few small uploads cover them.
  void TakeDirtyRanges(std::vector<SlotRange>& out);
  size_t DirtySlotCount() const { return dirtySlots_.size(); }
  // A process-unique id (GPU caches key on it).
  uint64_t Serial() const { return serial_; }

  // Slots closer than this are sent as one range.
  static constexpr uint32_t kMergeGap = 8;
  // About this many points per chunk.
  static constexpr uint32_t kTargetChunkPoints = 2048;

 private:
  int CellOf(Vector3 p) const;  // -1 outside the arranged grid
  void MarkDirty(uint32_t slot);
  void SwapSlots(uint32_t a, uint32_t b);

  std::vector<PointInstance> instances_;  // by slot
  std::vector<uint32_t> slotOf_;          // by id
  std::vector<uint32_t> idOf_;            // by slot
  std::vector<uint32_t> chunkOf_;         // by id, after layout
  std::vector<uint8_t> cut_;              // by id
  uint32_t cutCount_ = 0;
  mutable Bounds bounds_;
  mutable bool boundsDirty_ = true;

  bool laidOut_ = false;
  bool layoutStale_ = true;
  uint64_t layoutVersion_ = 0;
  std::vector<Chunk> chunks_;
  float gridOriginX_ = 0, gridOriginZ_ = 0, cellSize_ = 1;
  int gridX_ = 1, gridZ_ = 1;
  std::vector<int> cellChunk_;  // grid cell -> chunk index, -1 for an empty cell

  std::vector<uint8_t> dirtyFlag_;  // by slot
  std::vector<uint32_t> dirtySlots_;
  uint64_t serial_;
};

}  // namespace platform
