/*
 * Stores points under stable ids while their instances move between slots, with slotOf_ and idOf_
 * kept as exact inverses. Until EnsureLayout has run, edits only change the stored values.
 * EnsureLayout then sorts the instances into grid cells, one chunk per occupied cell, uncut points
 * first. After that SetPoint and SetCut patch the arrangement in place and mark slots dirty for
 * TakeDirtyRanges. A point that leaves its chunk makes the layout stale, and edits stop tracking
 * slots until the next arrangement, which renumbers them and bumps layoutVersion_.
 */
#include "platform/render/PointCloud.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

std::atomic<uint64_t> gSerial{1};

uint16_t ToUnorm16(float v) { return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); }
// Maps -1..1 to -127..127, so zero stays exact and -128 is never produced; 0.5 gives 63.5, stored
// as 64.
int8_t ToSnorm8(float v) { return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }

// The drawing order inside a chunk part: a fixed scramble of the id, so that the first k
// instances of a part are spread over the whole chunk.
uint32_t Scramble(uint32_t x) {
  // Each step can be undone in 32 bits, so different ids never scramble to the same value.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

PointInstance MakeInstance(Vector3 p, Color c, Vector3 n, Vector2 len) {
  PointInstance in{};
  in.position[0] = p.x;
  in.position[1] = p.y;
  in.position[2] = p.z;
  in.length[0] = len.x;
  in.length[1] = len.y;
  in.color[0] = ToUnorm16(c.r);
  in.color[1] = ToUnorm16(c.g);
  in.color[2] = ToUnorm16(c.b);
  in.color[3] = ToUnorm16(c.a);
  Vector3 u = n.Normalized();
  in.normal[0] = ToSnorm8(u.x);
  in.normal[1] = ToSnorm8(u.y);
  in.normal[2] = ToSnorm8(u.z);
  // A placeholder for the thinning rank: EnsureLayout assigns it, and SetPoint puts the old one
  // back after rebuilding an instance.
  in.normal[3] = 0;
  return in;
}

}  // namespace

std::shared_ptr<PointCloud> PointCloud::Create(uint32_t count) { return std::make_shared<PointCloud>(count); }

// Each id starts in the slot of the same number, so points can be set and cut before any layout.
// chunkOf_ stays empty until EnsureLayout, so it may be read only once laidOut_ is true.
PointCloud::PointCloud(uint32_t count)
    : instances_(count, MakeInstance({}, Color::White(), Vector3::Up(), {1, 1})),
      slotOf_(count),
      idOf_(count),
      cut_(count, 0),
      dirtyFlag_(count, 0),
      serial_(gSerial++) {
  std::iota(slotOf_.begin(), slotOf_.end(), 0u);
  std::iota(idOf_.begin(), idOf_.end(), 0u);
}

uint32_t PointCloud::CountOf(PointSubset subset) const {
  switch (subset) {
    case PointSubset::All: return Count();
    case PointSubset::Uncut: return Count() - cutCount_;
    case PointSubset::Cut: return cutCount_;
  }
  return 0;
}

Vector3 PointCloud::Position(uint32_t id) const {
  const auto& in = instances_[slotOf_[id]];
  return {in.position[0], in.position[1], in.position[2]};
}

Color PointCloud::PointColor(uint32_t id) const {
  const auto& in = instances_[slotOf_[id]];
  return {in.color[0] / 65535.0f, in.color[1] / 65535.0f, in.color[2] / 65535.0f, in.color[3] / 65535.0f};
}

Vector2 PointCloud::Length(uint32_t id) const {
  const auto& in = instances_[slotOf_[id]];
  return {in.length[0], in.length[1]};
}

Bounds PointCloud::LocalBounds() const {
  // Only SetPoint makes the box stale; cutting and slot swaps move no point in space.
  if (boundsDirty_) {
    if (instances_.empty()) {
      bounds_ = Bounds();
    } else {
      Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
      for (const auto& in : instances_) {
        lo = {std::min(lo.x, in.position[0]), std::min(lo.y, in.position[1]), std::min(lo.z, in.position[2])};
        hi = {std::max(hi.x, in.position[0]), std::max(hi.y, in.position[1]), std::max(hi.z, in.position[2])};
      }
      bounds_ = Bounds::FromMinMax(lo, hi);
    }
    boundsDirty_ = false;
  }
  return bounds_;
}

void PointCloud::SetPoint(uint32_t id, Vector3 position, Color color, Vector3 normal, Vector2 length) {
  assert(id < Count());
  uint32_t slot = slotOf_[id];
  const int8_t rank = instances_[slot].normal[3];  // the thinning rank stays with the point
  instances_[slot] = MakeInstance(position, color, normal, length);
  instances_[slot].normal[3] = rank;
  boundsDirty_ = true;
  if (!laidOut_ || layoutStale_) return;
  int cell = CellOf(position);
  // An empty cell holds -1, which matches no chunk, so a move into one also forces a new
  // arrangement.
  if (cell < 0 || cellChunk_[cell] != static_cast<int>(chunkOf_[id])) {
    layoutStale_ = true;  // the point left its chunk: arrange again
    return;
  }
  // The chunk's box only grows here. It may be looser than its points until the next arrangement,
  // but it still contains them.
  chunks_[chunkOf_[id]].bounds.Encapsulate(position);
  MarkDirty(slot);
}

void PointCloud::SetCut(uint32_t id, bool cut) {
  assert(id < Count());
  // Repeating a flag must change nothing, or cutCount_ and the chunk's uncut count would drift
  // from the flags.
  if ((cut_[id] != 0) == cut) return;
  cut_[id] = cut ? 1 : 0;
  cutCount_ += cut ? 1 : -1;
  if (!laidOut_ || layoutStale_) return;
  // Move the point across its chunk's uncut/cut boundary by swapping it with the instance
  // next to the boundary.
  Chunk& c = chunks_[chunkOf_[id]];
  // With first 100 and uncut 10, cutting slot 103 swaps it with slot 109 and leaves uncut at 9, so
  // the cut part now starts at 109. Restoring a point in slot 112 swaps it with 109 and makes
  // uncut 10 again.
  uint32_t slot = slotOf_[id];
  if (cut) {
    uint32_t last = c.first + c.uncut - 1;
    SwapSlots(slot, last);
    --c.uncut;
  } else {
    uint32_t firstCut = c.first + c.uncut;
    SwapSlots(slot, firstCut);
    ++c.uncut;
  }
}

void PointCloud::SwapSlots(uint32_t a, uint32_t b) {
  if (a == b) {
    MarkDirty(a);
    return;
  }
  std::swap(instances_[a], instances_[b]);
  // Both maps change with the instances, so that idOf_[slotOf_[id]] stays equal to id.
  uint32_t ia = idOf_[a], ib = idOf_[b];
  idOf_[a] = ib;
  idOf_[b] = ia;
  slotOf_[ib] = a;
  slotOf_[ia] = b;
  MarkDirty(a);
  MarkDirty(b);
}

void PointCloud::MarkDirty(uint32_t slot) {
  // The flag keeps a slot from being listed twice, which TakeDirtyRanges relies on when it
  // measures gaps.
  if (dirtyFlag_[slot]) return;
  dirtyFlag_[slot] = 1;
  dirtySlots_.push_back(slot);
}

int PointCloud::CellOf(Vector3 p) const {
  float fx = std::floor((p.x - gridOriginX_) / cellSize_);
  float fz = std::floor((p.z - gridOriginZ_) / cellSize_);
  // The range is tested on the floats, because converting an out-of-range float to int is
  // undefined.
  if (!(fx >= 0 && fz >= 0 && fx < gridX_ && fz < gridZ_)) return -1;  // also rejects NaN
  return static_cast<int>(fz) * gridX_ + static_cast<int>(fx);
}

void PointCloud::EnsureLayout() {
  if (laidOut_ && !layoutStale_) return;
  const uint32_t n = Count();
  // The grid's corner and size straight from the points: a box's centre and extents give
  // them back only to rounding, which would leave edge points outside every cell.
  Vector3 lo{}, size{};
  if (n > 0) {
    Vector3 hi{-INFINITY, -INFINITY, -INFINITY};
    lo = {INFINITY, INFINITY, INFINITY};
    for (const auto& in : instances_) {
      lo = {std::min(lo.x, in.position[0]), std::min(lo.y, in.position[1]), std::min(lo.z, in.position[2])};
      hi = {std::max(hi.x, in.position[0]), std::max(hi.y, in.position[1]), std::max(hi.z, in.position[2])};
    }
    size = hi - lo;
  }
  // Square cells holding about kTargetChunkPoints each, at most 64 along a side.
  float area = std::max(size.x, 1e-3f) * std::max(size.z, 1e-3f);
  // The side of a square that holds the target number if points are spread evenly: 20480 points on
  // 100 by 100 give an area of 1000 and a side of about 31.6, hence 4 by 4 cells.
  float cell = std::sqrt(area * kTargetChunkPoints / std::max<uint32_t>(n, 1));
  cell = std::max({cell, size.x / 64.0f, size.z / 64.0f, 1e-3f});
  if (!std::isfinite(cell)) cell = 1;
  cellSize_ = cell;
  gridOriginX_ = lo.x;
  gridOriginZ_ = lo.z;
  // The extra cell takes points on the far edge: size 10 with cell 5 gives 3 columns, and x = 10
  // falls in the last. At 64 cells a side this makes 65.
  gridX_ = std::clamp(static_cast<int>(std::floor(size.x / cell)) + 1, 1, 65);
  gridZ_ = std::clamp(static_cast<int>(std::floor(size.z / cell)) + 1, 1, 65);

  // Bucket ids by cell (counting sort), then order each cell: uncut before cut, scrambled.
  std::vector<PointInstance> old = std::move(instances_);
  // Copied because slotOf_ is rewritten below while the old slots are still being read.
  std::vector<uint32_t> oldSlot = slotOf_;
  std::vector<int> cellOfId(n);
  std::vector<uint32_t> cellCount(gridX_ * gridZ_ + 1, 0);
  for (uint32_t id = 0; id < n; ++id) {
    const auto& in = old[oldSlot[id]];
    int c = CellOf({in.position[0], in.position[1], in.position[2]});
    if (c < 0) c = 0;  // non-finite positions: park them in the first cell
    cellOfId[id] = c;
    ++cellCount[c + 1];
  }
  // Counts were stored one place up, so the sum yields each cell's start: counts 3, 0, 2 become 0,
  // 3, 3, 5, and the third cell owns order[3] and order[4].
  std::partial_sum(cellCount.begin(), cellCount.end(), cellCount.begin());
  std::vector<uint32_t> order(n);
  {
    std::vector<uint32_t> next(cellCount.begin(), cellCount.end() - 1);
    for (uint32_t id = 0; id < n; ++id) order[next[cellOfId[id]]++] = id;
  }
  cellChunk_.assign(gridX_ * gridZ_, -1);
  chunks_.clear();
  chunkOf_.assign(n, 0);
  instances_.resize(n);
  for (int c = 0; c < gridX_ * gridZ_; ++c) {
    uint32_t begin = cellCount[c], end = cellCount[c + 1];
    if (begin == end) continue;
    std::sort(order.begin() + begin, order.begin() + end, [&](uint32_t a, uint32_t b2) {
      // The order depends only on flags and ids, not on the slots held before.
      if (cut_[a] != cut_[b2]) return cut_[a] < cut_[b2];
      uint32_t ha = Scramble(a), hb = Scramble(b2);
      return ha != hb ? ha < hb : a < b2;
    });
    Chunk chunk;
    chunk.first = begin;
    chunk.count = end - begin;
    Vector3 clo{INFINITY, INFINITY, INFINITY}, chi{-INFINITY, -INFINITY, -INFINITY};
    for (uint32_t s = begin; s < end; ++s) {
      uint32_t id = order[s];
      instances_[s] = old[oldSlot[id]];
      slotOf_[id] = s;
      idOf_[s] = id;
      chunkOf_[id] = static_cast<uint32_t>(chunks_.size());
      if (!cut_[id]) ++chunk.uncut;
      const float* p = instances_[s].position;
      clo = {std::min(clo.x, p[0]), std::min(clo.y, p[1]), std::min(clo.z, p[2])};
      chi = {std::max(chi.x, p[0]), std::max(chi.y, p[1]), std::max(chi.z, p[2])};
    }
    chunk.bounds = Bounds::FromMinMax(clo, chi);
    // Each part's thinning ranks, in its drawing order: the first k slots of a part hold
    // the blades of the lowest ranks (see GrassLod).
    const uint32_t parts[2][2] = {{begin, begin + chunk.uncut}, {begin + chunk.uncut, end}};
    for (const auto& part : parts) {
      // Ranks climb evenly from -127: a part of 4 gets -127, -64, 0 and 64. The quotient stays
      // below 255, so the rank never passes 127, and an empty part never reaches the division.
      const uint32_t size = part[1] - part[0];
      for (uint32_t s = part[0]; s < part[1]; ++s)
        instances_[s].normal[3] = static_cast<int8_t>(-127 + static_cast<int>((uint64_t{s - part[0]} * 255) / size));
    }
    cellChunk_[c] = static_cast<int>(chunks_.size());
    chunks_.push_back(chunk);
  }
  // The listed slots belong to the old arrangement, and the new layoutVersion_ makes the whole
  // buffer go again.
  for (uint32_t s : dirtySlots_) dirtyFlag_[s] = 0;
  dirtySlots_.clear();
  laidOut_ = true;
  layoutStale_ = false;
  ++layoutVersion_;
}

void PointCloud::TakeDirtyRanges(std::vector<SlotRange>& out) {
  out.clear();
  if (dirtySlots_.empty()) return;
  std::sort(dirtySlots_.begin(), dirtySlots_.end());
  SlotRange r{dirtySlots_[0], 1};
  dirtyFlag_[dirtySlots_[0]] = 0;
  for (size_t i = 1; i < dirtySlots_.size(); ++i) {
    uint32_t s = dirtySlots_[i];
    // Cleared along with the list; a flag left set would make MarkDirty ignore this slot from then
    // on.
    dirtyFlag_[s] = 0;
    // Slots are sorted and unique, so the subtraction cannot wrap. Dirty slots 3, 5 and 20 give
    // the ranges {3, 3} and {20, 1}; the first also re-sends the unchanged slot 4.
    if (s - (r.first + r.count) <= kMergeGap) {
      r.count = s - r.first + 1;
    } else {
      out.push_back(r);
      r = {s, 1};
    }
  }
  out.push_back(r);
  dirtySlots_.clear();
}

}  // namespace platform
