#pragma once
// The set of still-uncut point ids of one grass field, kept in id order, with rank and
// select in O(log n): the position of a point in the uncut list is its rank, so list
// order survives removals without shifting any array.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class GrassAliveIndex {
 public:
  // ids 0..count-1; the first `aliveCount` of them start alive, the rest dead.
  void Reset(uint32_t count, uint32_t aliveCount);

  uint32_t Size() const { return size_; }
  uint32_t Count() const { return count_; }
  bool Alive(uint32_t id) const { return (words_[id >> 6] >> (id & 63)) & 1u; }

  // `id` must be alive.
  void Erase(uint32_t id);
  // Number of alive ids below `id` (id may equal Size()).
  uint32_t Rank(uint32_t id) const;
  // The id of the r-th alive id in order; r < Count().
  uint32_t Select(uint32_t r) const;
  // Whether an alive id lies strictly between a and b (a < b).
  bool AnyAliveBetween(uint32_t a, uint32_t b) const;

  // Calls f(id) for every alive id in increasing order.
  template <class F>
  void ForEachAlive(F&& f) const {
    for (size_t w = 0; w < words_.size(); ++w) {
      for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        f(static_cast<uint32_t>(w * 64 + std::countr_zero(bits)));
    }
  }

  // The alive ids in increasing order, one at a time: ForEachAlive that can stop and go
  // on. The index must not change while a cursor walks it.
  class Cursor {
   public:
    explicit Cursor(const GrassAliveIndex& index) : words_(index.words_.data()) {}
    // The next alive id; there must be one.
    uint32_t Next() {
      while (bits_ == 0) bits_ = words_[word_++];
      const auto id = static_cast<uint32_t>((word_ - 1) * 64 + std::countr_zero(bits_));
      bits_ &= bits_ - 1;
      return id;
    }

   private:
    const uint64_t* words_;
    size_t word_ = 0;  // the next word to load
    uint64_t bits_ = 0;
  };

  size_t MemoryBytes() const { return words_.capacity() * sizeof(uint64_t) + tree_.capacity() * sizeof(uint32_t); }

 private:
  // Sum of popcounts of words [0, wordIndex).
  uint32_t WordPrefix(size_t wordIndex) const;

  std::vector<uint64_t> words_;  // one alive bit per id
  std::vector<uint32_t> tree_;   // Fenwick tree over the words' popcounts, 1-based
  uint32_t size_ = 0;
  uint32_t count_ = 0;
  size_t topStep_ = 0;           // highest power of two not above the word count
};
