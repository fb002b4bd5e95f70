#pragma once
// FNV-1a (64 bits) over an end state, for the pinned seeded runs: the same bytes in the
// same order give the same value on every machine and build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

struct StateHash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // A value's bytes as they lie in memory (plain structs of floats and integers).
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) {
    Int(static_cast<int64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Ints(const std::vector<int>& v) {
    Int(static_cast<int64_t>(v.size()));
    for (int i : v) Int(i);
  }
};

}  // namespace platform::testing
