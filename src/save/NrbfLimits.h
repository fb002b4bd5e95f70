#pragma once
// Bounds the stream reader enforces on untrusted input. Everything a stream makes the
// reader keep is in proportion to the stream's size; these cap the rest.
#include <cstddef>
#include <cstdint>

struct NrbfLimits {
  size_t maxStreamBytes = size_t{1} << 30;  // whole stream
  uint32_t maxStringBytes = 1u << 20;       // one length-prefixed string
  uint32_t maxMembers = 4096;               // members of one class
  uint32_t maxArrayElements = 1u << 28;     // elements of one array (null runs included)
  uint32_t maxRank = 32;                    // dimensions of one array
  int maxDepth = 64;                        // records nested inside records
};
