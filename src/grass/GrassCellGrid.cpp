#include "grass/GrassCellGrid.h"

#include <algorithm>

namespace {
// Small cells keep the strip of unswept points at the brush's edge short; much smaller and
// the per-cell overhead of a walk dominates. Measured with bench/grass_bench.cpp.
constexpr double kPointsPerCell = 4.0;
constexpr double kMaxCellsPerAxis = 1 << 15;
}  // namespace

void GrassCellGrid::Layout(double minX, double maxX, double minZ, double maxZ, uint32_t placed) {
  cellsX_ = cellsZ_ = 1;
  minX_ = minZ_ = maxX_ = maxZ_ = 0;
  inverseX_ = inverseZ_ = 0;
  if (placed > 0) {
    minX_ = minX, maxX_ = maxX, minZ_ = minZ, maxZ_ = maxZ;
    const double ex = maxX - minX, ez = maxZ - minZ;
    const double wanted = std::max(1.0, placed / kPointsPerCell);
    double side = 0;
    if (ex > 0 && ez > 0) side = std::sqrt(ex * ez / wanted);
    else side = std::max(ex, ez) / wanted;  // points on a line, or all at one spot
    auto cellsAlong = [&](double extent) {
      if (!(side > 0) || !(extent > 0)) return 1;
      return static_cast<int>(std::clamp(std::ceil(extent / side), 1.0, kMaxCellsPerAxis));
    };
    cellsX_ = cellsAlong(ex);
    cellsZ_ = cellsAlong(ez);
    // Keep the cell table within a small multiple of the point count, whatever the shape.
    while (static_cast<double>(cellsX_) * cellsZ_ > 4.0 * wanted + 16) {
      cellsX_ = std::max(1, cellsX_ / 2);
      cellsZ_ = std::max(1, cellsZ_ / 2);
    }
    inverseX_ = ex > 0 ? cellsX_ / ex : 0;
    inverseZ_ = ez > 0 ? cellsZ_ / ez : 0;
  }
  const size_t cellCount = static_cast<size_t>(cellsX_) * cellsZ_;
  start_.assign(cellCount, 0);
  fill_.assign(cellCount, 0);
}
