/*
 * Finds the value behind an object id. Seal picks one of two layouts from how spread out the ids
 * are: a slot array indexed by id, or the entries themselves sorted by id. Find follows the choice
 * in dense_, so an Add after Seal calls for another Seal.
 */
#include "save/NrbfIdTable.h"

#include <algorithm>
#include <limits>

std::optional<std::pair<int32_t, NrbfValue>> NrbfIdTable::Seal() {
  dense_ = false;
  denseSlots_.clear();
  if (entries_.empty()) return std::nullopt;
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  for (const Entry& e : entries_) {
    lo = std::min<int64_t>(lo, e.id);
    hi = std::max<int64_t>(hi, e.id);
  }
  // Computed in 64 bits, as the span of two int32 ids can overflow 32. Ten entries stay dense up
  // to a range of 1044.
  const uint64_t range = static_cast<uint64_t>(hi - lo) + 1;
  if (range <= 2 * static_cast<uint64_t>(entries_.size()) + 1024) {
    dense_ = true;
    denseBase_ = lo;
    denseSlots_.assign(range, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
      uint32_t& slot = denseSlots_[static_cast<size_t>(entries_[i].id - lo)];
      if (slot != 0) return std::pair{entries_[i].id, entries_[i].value};
      // Shifted by one because 0 marks a free slot: the first entry is stored as 1.
      slot = static_cast<uint32_t>(i + 1);
    }
    return std::nullopt;
  }
  // Sparse ids only come from unusual writers (or hostile ones): sort instead, keeping
  // stream order among equal ids so the later definition is the one reported.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.id < b.id; });
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].id == entries_[i - 1].id) return std::pair{entries_[i].id, entries_[i].value};
  }
  return std::nullopt;
}

const NrbfValue* NrbfIdTable::Find(int32_t id) const {
  if (dense_) {
    // Ids below the base give a negative slot, which must be refused before the unsigned
    // comparison.
    const int64_t slot = int64_t{id} - denseBase_;
    if (slot < 0 || static_cast<uint64_t>(slot) >= denseSlots_.size()) return nullptr;
    const uint32_t index = denseSlots_[static_cast<size_t>(slot)];
    return index == 0 ? nullptr : &entries_[index - 1].value;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, int32_t key) { return e.id < key; });
  return it != entries_.end() && it->id == id ? &it->value : nullptr;
}
