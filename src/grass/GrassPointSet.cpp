#include "grass/GrassPointSet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "grass/GrassBrushShadow.h"

using platform::Color;
using platform::Matrix4;
using platform::Vector2;
using platform::Vector3;

namespace {

// Above this a float counter no longer steps by one, so the grid loop could not count the patch.
constexpr float kMaxPatchSize = 16777216.0f;

// floor to int, saturating instead of overflowing on absurd heightmap coordinates.
int FloorToInt(float v) {
  const double f = std::floor(static_cast<double>(v));
  if (!(f > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (f >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(f);
}

// How many integer counters x = 0, 1, 2, ... satisfy x < size; -1 when too many to count.
int64_t CounterSteps(float size) {
  if (!(size > 0)) return 0;
  if (size > kMaxPatchSize) return -1;
  return static_cast<int64_t>(std::ceil(static_cast<double>(size)));
}

// The largest float s with sqrt(s) <= radius. A correctly rounded sqrt is monotonic, so
// `squared distance <= this` decides exactly as `distance <= radius`, without a sqrt per point.
float SquaredReach(float radius) {
  float t = radius * radius;
  while (t > 0 && !(std::sqrt(t) <= radius)) t = std::nextafter(t, 0.0f);
  for (;;) {
    const float up = std::nextafter(t, std::numeric_limits<float>::infinity());
    if (up == t || !(std::sqrt(up) <= radius)) return t;
    t = up;
  }
}

bool IsSequence(const std::vector<int32_t>& v) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != static_cast<int32_t>(i)) return false;
  return true;
}

}  // namespace

const char* GrassPointSet::ErrorText(BuildError e) {
  switch (e) {
    case GrassPointSet::BuildError::None: return "none";
    case GrassPointSet::BuildError::TooManyPoints: return "too many points";
    case GrassPointSet::BuildError::ListLengthMismatch: return "list lengths do not match the counts";
    case GrassPointSet::BuildError::IndexListNotSequential: return "index list is not 0, 1, 2, ...";
  }
  return "?";
}

template <class T>
void GrassPointSet::Attribute<T>::Assign(std::vector<T> v) {
  uniform = std::all_of(v.begin(), v.end(), [&](const T& x) { return std::memcmp(&x, &v[0], sizeof(T)) == 0; });
  if (uniform && !v.empty()) v.resize(1);
  values = std::move(v);
  values.shrink_to_fit();
}

void GrassPointSet::Clear() {
  positions_.clear();
  colors_ = {};
  normals_ = {};
  length_ = {};
  cutOrder_.clear();
  alive_.Reset(0, 0);
  grid_.Build(positions_.data(), 0, [](uint32_t) { return true; });
  hits_.clear();
  cutIds_.clear();
  cutPositions_.clear();
  loot_.clear();
  report_ = {};
}

void GrassPointSet::Index(uint32_t aliveCount) {
  const auto total = static_cast<uint32_t>(positions_.size());
  alive_.Reset(total, aliveCount);
  grid_.Build(positions_.data(), total, [&](uint32_t id) { return alive_.Alive(id); });
  // The cut list can only grow to the whole field: reserving it now keeps cutting allocation-free.
  cutOrder_.reserve(total);
}

int64_t GrassPointSet::GridCount(const GridSpec& layout) {
  const int64_t stepsX = CounterSteps(layout.sizeX), stepsZ = CounterSteps(layout.sizeZ);
  const int64_t dX = std::max(0, layout.densityX), dZ = std::max(0, layout.densityZ);
  if (stepsX < 0 || stepsZ < 0 || (dX > 0 && dZ > 0 && dX * stepsX > kMaxPoints / std::max<int64_t>(1, dZ * stepsZ)))
    return -1;
  return dX * stepsX * dZ * stepsZ;
}

GrassPointSet::BuildError GrassPointSet::Generate(const GridSpec& layout) {
  Clear();
  const float sx = layout.sizeX, sz = layout.sizeZ;
  const int64_t count = GridCount(layout);
  if (count < 0) return BuildError::TooManyPoints;
  const size_t total = static_cast<size_t>(count);
  positions_.reserve(total);
  std::vector<Color> colors;
  if (layout.heightmap) colors.reserve(total);

  // Loop order and float expressions are those of the list algorithm: the order is the
  // save file's, and the positions must match it bit for bit.
  const auto width = static_cast<float>(layout.heightmapWidth), height = static_cast<float>(layout.heightmapHeight);
  for (int i = 0; i < layout.densityX; ++i) {
    for (int x = 0; static_cast<float>(x) < sx; ++x) {
      for (int k = 0; k < layout.densityZ; ++k) {
        for (int z = 0; static_cast<float>(z) < sz; ++z) {
          const float fi = static_cast<float>(i) / static_cast<float>(layout.densityX);
          const float fk = static_cast<float>(k) / static_cast<float>(layout.densityZ);
          positions_.push_back({(static_cast<float>(x) - sx / 2) + fi, 0.0f, (static_cast<float>(z) - sz / 2) + fk});
          if (layout.heightmap) {
            const int px = FloorToInt((static_cast<float>(x) + fi) / sx * width);
            const int pz = FloorToInt((static_cast<float>(z) + fk) / sz * height);
            colors.push_back(layout.heightmap(px, pz).Linear());
          }
        }
      }
    }
  }
  assert(positions_.size() == total);
  if (layout.heightmap) colors_.Assign(std::move(colors));
  else colors_.Assign(std::vector<Color>(total > 0 ? 1 : 0, layout.colorBg));
  normals_.Assign(std::vector<Vector3>(total > 0 ? 1 : 0, Vector3{0, 1, 0}));
  length_.Assign(std::vector<Vector2>(total > 0 ? 1 : 0, Vector2{1, 1}));
  Index(static_cast<uint32_t>(total));
  return BuildError::None;
}

GrassPointSet::BuildError GrassPointSet::Load(const Lists& l) {
  Clear();
  BuildError error = BuildError::None;
  auto sameLength = [](size_t n, int32_t count, const auto&... lists) {
    return count >= 0 && static_cast<size_t>(count) == n && ((lists.size() == n) && ...);
  };
  if (!sameLength(l.positions.size(), l.number, l.colors, l.indicies, l.normals, l.length) ||
      !sameLength(l.positions2.size(), l.number2, l.colors2, l.indicies2, l.normals2, l.length2)) {
    error = BuildError::ListLengthMismatch;
  } else if (static_cast<int64_t>(l.number) + l.number2 > kMaxPoints) {
    error = BuildError::TooManyPoints;
  } else if (!IsSequence(l.indicies) || !IsSequence(l.indicies2)) {
    // The index lists feed the meshes directly; anything but 0..n-1 would index past them.
    error = BuildError::IndexListNotSequential;
  }
  if (error != BuildError::None) return error;

  auto joined = [](const auto& a, const auto& b) {
    std::remove_cvref_t<decltype(a)> v;
    v.reserve(a.size() + b.size());
    v.insert(v.end(), a.begin(), a.end());
    v.insert(v.end(), b.begin(), b.end());
    return v;
  };
  positions_ = joined(l.positions, l.positions2);
  colors_.Assign(joined(l.colors, l.colors2));
  normals_.Assign(joined(l.normals, l.normals2));
  length_.Assign(joined(l.length, l.length2));
  Index(static_cast<uint32_t>(l.number));
  for (uint32_t id = static_cast<uint32_t>(l.number); id < positions_.size(); ++id) cutOrder_.push_back(id);
  return BuildError::None;
}

const GrassPointSet::CutReport& GrassPointSet::Cut(Vector3 terrainHit, float brushSize, const Matrix4& localToWorld,
                                                  int needCoundCreateLoot, int& currentCountNeetLoot) {
  cutIds_.clear();
  cutPositions_.clear();
  loot_.clear();
  report_ = {};
  // A negative or NaN radius admits nothing: a distance is never below zero.
  if (!(brushSize >= 0) || alive_.Count() == 0) return report_;

  // Candidates are recorded without a branch on the verdict (it mispredicts often); a slot
  // is overwritten unless the point was in range.
  auto keep = [this](uint32_t id) { return alive_.Alive(id); };
  const float reach2 = SquaredReach(brushSize);
  const Matrix4 m = localToWorld;
  const Vector3 c = terrainHit;
  size_t hitCount = 0;
  auto test = [&](const GrassCellGrid::Entry& e) {
    if (hitCount == hits_.size()) hits_.resize(hits_.size() * 2 + 64);
    // The list algorithm's own float expressions, so the verdict is identical bit for bit:
    // its distance is the sqrt of exactly this squared magnitude.
    const Vector3 w = m.MultiplyPoint3x4(e.position);
    const bool inRange = (c - w).SqrMagnitude() <= reach2;
    assert(inRange == (Vector3::Distance(terrainHit, w) <= brushSize));
    hits_[hitCount] = {e.id, w};
    hitCount += inRange;
  };
  GrassBrushShadow shadow;
  if (shadow.Compute(terrainHit, brushSize, localToWorld, grid_.MaxAbsCoordinate())) {
    auto span = [&shadow](double zLo, double zHi, double& xLo, double& xHi) { return shadow.XSpan(zLo, zHi, xLo, xHi); };
    grid_.Walk(shadow.MinZ(), shadow.MaxZ(), span, keep, test);
  } else {
    grid_.WalkAll(keep, test);
  }
  if (hitCount == 0) return report_;

  // The list algorithm walks the uncut list once, and a point that slides into a freed slot
  // is passed over: a point waits iff the uncut point just before it was cut in this call.
  std::sort(hits_.begin(), hits_.begin() + hitCount, [](const Hit& x, const Hit& y) { return x.id < y.id; });
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  uint32_t lastCut = kNone;
  for (size_t i = 0; i < hitCount; ++i) {
    const Hit& h = hits_[i];
    if (lastCut != kNone && !alive_.AnyAliveBetween(lastCut, h.id)) continue;
    cutIds_.push_back(h.id);
    cutPositions_.push_back(h.world);
    lastCut = h.id;
  }

  for (size_t i = 0; i < cutIds_.size(); ++i) {
    const uint32_t id = cutIds_[i];
    alive_.Erase(id);
    cutOrder_.push_back(id);
    if (++currentCountNeetLoot >= needCoundCreateLoot) {
      currentCountNeetLoot = 0;
      loot_.push_back({cutPositions_[i], colors_[id]});
    }
  }
  report_.anyCut = true;
  report_.lastPosition = cutPositions_.back();
  report_.lastColor = colors_[cutIds_.back()];
  report_.cutIds = cutIds_;
  report_.cutPositions = cutPositions_;
  report_.loot = loot_;
  return report_;
}

uint32_t GrassPointSet::GetRandomIndexPoint(int r) const {
  assert(r >= 0 && static_cast<uint32_t>(r) < alive_.Count());
  return alive_.Select(static_cast<uint32_t>(r));
}

std::optional<Vector3> GrassPointSet::GetRandomPos(int r, const Matrix4& localToWorld) const {
  // The list algorithm would index an empty list here (a zone whose fields are all cut).
  if (r < 0 || static_cast<uint32_t>(r) >= alive_.Count()) return std::nullopt;
  return localToWorld.MultiplyPoint3x4(positions_[GetRandomIndexPoint(r)]);
}

GrassPointSet::Lists GrassPointSet::Materialize() const {
  Lists l;
  l.number = UncutCount();
  l.number2 = CutCount();
  l.positions.reserve(l.number), l.colors.reserve(l.number), l.normals.reserve(l.number), l.length.reserve(l.number);
  l.positions2.reserve(l.number2), l.colors2.reserve(l.number2), l.normals2.reserve(l.number2);
  l.length2.reserve(l.number2);
  alive_.ForEachAlive([&](uint32_t id) {
    l.positions.push_back(positions_[id]);
    l.colors.push_back(colors_[id]);
    l.normals.push_back(normals_[id]);
    l.length.push_back(length_[id]);
  });
  for (uint32_t id : cutOrder_) {
    l.positions2.push_back(positions_[id]);
    l.colors2.push_back(colors_[id]);
    l.normals2.push_back(normals_[id]);
    l.length2.push_back(length_[id]);
  }
  l.indicies.resize(l.number);
  for (int32_t i = 0; i < l.number; ++i) l.indicies[i] = i;
  l.indicies2.resize(l.number2);
  for (int32_t i = 0; i < l.number2; ++i) l.indicies2[i] = i;
  return l;
}

size_t GrassPointSet::MemoryBytes() const {
  return positions_.capacity() * sizeof(Vector3) + colors_.MemoryBytes() + normals_.MemoryBytes() +
         length_.MemoryBytes() + alive_.MemoryBytes() + grid_.MemoryBytes() + cutOrder_.capacity() * sizeof(uint32_t) +
         hits_.capacity() * sizeof(Hit) + cutIds_.capacity() * sizeof(uint32_t) +
         cutPositions_.capacity() * sizeof(Vector3) + loot_.capacity() * sizeof(LootSpawn);
}
