#include "grass/GrassAliveIndex.h"

#include <cassert>

namespace {
// The build has no popcount instruction enabled, and the library call is slow on a hot path.
inline uint32_t PopCount(uint64_t v) {
#if defined(__POPCNT__)
  return static_cast<uint32_t>(__builtin_popcountll(v));
#else
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<uint32_t>((v * 0x0101010101010101ull) >> 56);
#endif
}
}  // namespace

void GrassAliveIndex::Reset(uint32_t count, uint32_t aliveCount) {
  assert(aliveCount <= count);
  size_ = count;
  count_ = aliveCount;
  const size_t wordCount = (static_cast<size_t>(count) + 63) / 64;
  words_.assign(wordCount, 0);
  for (size_t w = 0; w < aliveCount / 64u; ++w) words_[w] = ~uint64_t{0};
  if (aliveCount % 64u != 0) words_[aliveCount / 64u] = (uint64_t{1} << (aliveCount % 64u)) - 1;

  // Linear-time Fenwick build: each node passes its sum to its parent.
  tree_.assign(wordCount + 1, 0);
  for (size_t i = 1; i <= wordCount; ++i) {
    tree_[i] += PopCount(words_[i - 1]);
    const size_t parent = i + (i & (~i + 1));
    if (parent <= wordCount) tree_[parent] += tree_[i];
  }
  topStep_ = wordCount == 0 ? 0 : std::bit_floor(wordCount);
}

void GrassAliveIndex::Erase(uint32_t id) {
  assert(id < size_ && Alive(id));
  words_[id >> 6] &= ~(uint64_t{1} << (id & 63));
  --count_;
  for (size_t i = (id >> 6) + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
}

uint32_t GrassAliveIndex::WordPrefix(size_t wordIndex) const {
  uint32_t sum = 0;
  for (size_t i = wordIndex; i > 0; i &= i - 1) sum += tree_[i];
  return sum;
}

uint32_t GrassAliveIndex::Rank(uint32_t id) const {
  assert(id <= size_);
  const size_t w = id >> 6;
  uint32_t r = WordPrefix(w);
  if ((id & 63) != 0) r += PopCount(words_[w] & ((uint64_t{1} << (id & 63)) - 1));
  return r;
}

uint32_t GrassAliveIndex::Select(uint32_t r) const {
  assert(r < count_);
  size_t pos = 0;  // number of whole words skipped
  for (size_t step = topStep_; step != 0; step >>= 1) {
    if (pos + step < tree_.size() && tree_[pos + step] <= r) {
      pos += step;
      r -= tree_[pos];
    }
  }
  uint64_t bits = words_[pos];
  for (; r != 0; --r) bits &= bits - 1;
  return static_cast<uint32_t>(pos * 64 + std::countr_zero(bits));
}

bool GrassAliveIndex::AnyAliveBetween(uint32_t a, uint32_t b) const {
  assert(a < b && b <= size_);
  if (b - a <= 1) return false;
  const uint32_t lo = a + 1;  // inclusive
  const uint32_t hi = b;      // exclusive
  const size_t wLo = lo >> 6, wHi = (hi - 1) >> 6;
  // Scan down from b a few words: in a mostly uncut field an alive id turns up at once.
  // Only a long all-dead gap needs the rank difference.
  constexpr size_t kScanWords = 4;
  for (size_t n = 0, w = wHi; n < kScanWords; ++n, --w) {
    uint64_t bits = words_[w];
    if (w == wLo) bits &= ~uint64_t{0} << (lo & 63);
    if (w == wHi && (hi & 63) != 0) bits &= (uint64_t{1} << (hi & 63)) - 1;
    if (bits != 0) return true;
    if (w == wLo) return false;
  }
  return Rank(hi) != Rank(lo);
}
