#pragma once
// A uniform grid over the local x/z plane of one grass field that buckets point ids with a
// copy of their local position, so a cut reads only the cells under the brush, in memory order.
// Cells forget dead points lazily: whoever walks a cell drops the entries it is told are gone.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

class GrassCellGrid {
 public:
  struct Entry {
    platform::Vector3 position;  // local space, bit-identical to the point's stored position
    uint32_t id;
  };

  // Buckets points 0..count-1 whose `alive(id)` is true. Points whose x or z is not finite
  // cannot be placed in a cell; they go to a short list that every walk visits.
  template <class Alive>
  void Build(const platform::Vector3* positions, uint32_t count, Alive&& alive);

  // Visits every entry whose cell overlaps a local region, plus the unplaceable ones. The
  // region lies within z0..z1 (finite); span(zLo, zHi, xLo&, xHi&) gives the x range it
  // covers over a band of z, or false for none. An entry for which keep(id) is false is
  // dropped for good and not visited; visit(const Entry&) sees the others.
  template <class Span, class Keep, class Visit>
  void Walk(double z0, double z1, Span&& span, Keep&& keep, Visit&& visit);
  // The same over every cell.
  template <class Keep, class Visit>
  void WalkAll(Keep&& keep, Visit&& visit) {
    WalkCells(0, cellsX_ * cellsZ_ - 1, keep, visit);
    WalkRange(strays_, keep, visit);
  }

  // The largest |coordinate| over the placed points, on any axis: bounds the float error of
  // transforming them.
  double MaxAbsCoordinate() const { return maxAbs_; }
  size_t MemoryBytes() const {
    return entries_.capacity() * sizeof(Entry) + strays_.capacity() * sizeof(Entry) +
           (start_.capacity() + fill_.capacity()) * sizeof(uint32_t);
  }

 private:
  // The placement function of both building and querying: monotonic in v, so a query range
  // always covers the cells of the points inside it. (Truncation is floor once negatives
  // are out, and spares a floor call per row.)
  static int CellOf(double v, double origin, double inverseSize, int cells) {
    const double c = (v - origin) * inverseSize;
    if (!(c >= 1)) return 0;
    return c >= cells - 1 ? cells - 1 : static_cast<int>(c);
  }
  int CellIndex(float x, float z) const {
    return CellOf(z, minZ_, inverseZ_, cellsZ_) * cellsX_ + CellOf(x, minX_, inverseX_, cellsX_);
  }
  void Layout(double minX, double maxX, double minZ, double maxZ, uint32_t placed);

  template <class Keep, class Visit>
  void WalkCells(int first, int last, Keep& keep, Visit& visit);  // cells first..last in memory order
  template <class Keep, class Visit>
  static uint32_t Compact(Entry* entries, uint32_t count, Keep& keep, Visit& visit);
  template <class Keep, class Visit>
  static void WalkRange(std::vector<Entry>& v, Keep& keep, Visit& visit) {
    v.resize(Compact(v.data(), static_cast<uint32_t>(v.size()), keep, visit));
  }

  std::vector<Entry> entries_;   // grouped by cell, row-major (z rows of x cells)
  std::vector<uint32_t> start_;  // first entry of each cell
  std::vector<uint32_t> fill_;   // entries of each cell still held
  std::vector<Entry> strays_;
  int cellsX_ = 1, cellsZ_ = 1;
  double minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
  double inverseX_ = 0, inverseZ_ = 0;
  double maxAbs_ = 0;
};

template <class Alive>
void GrassCellGrid::Build(const platform::Vector3* positions, uint32_t count, Alive&& alive) {
  double minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  uint32_t placed = 0;
  maxAbs_ = 0;
  strays_.clear();
  for (uint32_t id = 0; id < count; ++id) {
    if (!alive(id)) continue;
    const platform::Vector3 p = positions[id];
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) {
      strays_.push_back({p, id});
      continue;
    }
    ++placed;
    // Plain comparisons: the libm min/max calls are several times slower here.
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.z < minZ) minZ = p.z;
    if (p.z > maxZ) maxZ = p.z;
    const double ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    if (ax > maxAbs_) maxAbs_ = ax;
    if (az > maxAbs_) maxAbs_ = az;
    if (ay > maxAbs_ && std::isfinite(p.y)) maxAbs_ = ay;
  }
  Layout(minX, maxX, minZ, maxZ, placed);

  // Counting sort into cells keeps each cell's entries in id order, though nothing relies on it.
  const size_t cellCount = fill_.size();
  for (uint32_t id = 0; id < count; ++id) {
    const platform::Vector3 p = positions[id];
    if (alive(id) && std::isfinite(p.x) && std::isfinite(p.z)) ++fill_[CellIndex(p.x, p.z)];
  }
  uint32_t sum = 0;
  for (size_t c = 0; c < cellCount; ++c) start_[c] = sum, sum += fill_[c];
  entries_.assign(sum, Entry{});
  std::fill(fill_.begin(), fill_.end(), 0u);
  for (uint32_t id = 0; id < count; ++id) {
    const platform::Vector3 p = positions[id];
    if (!alive(id) || !std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    const int c = CellIndex(p.x, p.z);
    entries_[start_[c] + fill_[c]++] = Entry{p, id};
  }
}

template <class Keep, class Visit>
uint32_t GrassCellGrid::Compact(Entry* entries, uint32_t count, Keep& keep, Visit& visit) {
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!keep(entries[i].id)) continue;
    if (kept != i) entries[kept] = entries[i];
    visit(static_cast<const Entry&>(entries[kept]));
    ++kept;
  }
  return kept;
}

template <class Keep, class Visit>
void GrassCellGrid::WalkCells(int first, int last, Keep& keep, Visit& visit) {
  for (int c = first; c <= last; ++c) {
    if (fill_[c] != 0) fill_[c] = Compact(entries_.data() + start_[c], fill_[c], keep, visit);
  }
}

template <class Span, class Keep, class Visit>
void GrassCellGrid::Walk(double z0, double z1, Span&& span, Keep&& keep, Visit&& visit) {
  if (!entries_.empty() && z1 >= minZ_ && z0 <= maxZ_) {
    const double rowSize = inverseZ_ > 0 ? 1 / inverseZ_ : 0;
    // A point's row comes from a rounded product; widen each band well past that rounding.
    const double pad = 1e-6 * rowSize + 1e-12 * (std::fabs(minZ_) + std::fabs(maxZ_));
    for (int cz = CellOf(z0, minZ_, inverseZ_, cellsZ_), last = CellOf(z1, minZ_, inverseZ_, cellsZ_); cz <= last; ++cz) {
      const double zLo = cz == 0 ? minZ_ : minZ_ + cz * rowSize;
      const double zHi = cz == cellsZ_ - 1 ? maxZ_ : minZ_ + (cz + 1) * rowSize;
      double xLo, xHi;
      if (!span(zLo - pad, zHi + pad, xLo, xHi) || xHi < minX_ || xLo > maxX_) continue;
      const int row = cz * cellsX_;
      WalkCells(row + CellOf(xLo, minX_, inverseX_, cellsX_), row + CellOf(xHi, minX_, inverseX_, cellsX_), keep, visit);
    }
  }
  if (!strays_.empty()) WalkRange(strays_, keep, visit);
}
