#pragma once
// Object ids of a parsed stream and the values they name. Ids are collected while the
// stream is read and sealed once at the end, which is where duplicates are found; a
// standard writer numbers objects densely, so the table is then a flat array.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "save/NrbfValue.h"

class NrbfIdTable {
 public:
  void Add(int32_t id, NrbfValue value) { entries_.push_back({id, value}); }
  size_t Size() const { return entries_.size(); }

  // Builds the lookup. Returns the first id defined twice (and its later value), if any.
  std::optional<std::pair<int32_t, NrbfValue>> Seal();
  // Only after Seal(). Null when the id is not defined.
  const NrbfValue* Find(int32_t id) const;

 private:
  struct Entry {
    int32_t id;
    NrbfValue value;
  };
  std::vector<Entry> entries_;
  bool dense_ = false;
  int64_t denseBase_ = 0;
  std::vector<uint32_t> denseSlots_;  // entry index + 1, 0 when free
};
