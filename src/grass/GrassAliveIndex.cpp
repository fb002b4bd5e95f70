#include "grass/GrassAliveIndex.h"

#include <cassert>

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
    tree_[i] += static_cast<uint32_t>(std::popcount(words_[i - 1]));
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
  if ((id & 63) != 0) r += static_cast<uint32_t>(std::popcount(words_[w] & ((uint64_t{1} << (id & 63)) - 1)));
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
  // Short gaps (the usual case: neighbours in a cut crescent) are cheaper to scan than to rank.
  if (wHi - wLo > 4) return Rank(hi) != Rank(lo);
  for (size_t w = wLo; w <= wHi; ++w) {
    uint64_t bits = words_[w];
    if (w == wLo) bits &= ~uint64_t{0} << (lo & 63);
    if (w == wHi && (hi & 63) != 0) bits &= (uint64_t{1} << (hi & 63)) - 1;
    if (bits != 0) return true;
  }
  return false;
}
