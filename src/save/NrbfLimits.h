#pragma once
// Bounds the stream reader enforces on untrusted input. What the reader keeps is counted
// as it grows, so no stream makes it hold more than maxDocumentBytes, and a length field
// is checked against the bytes left before anything is allocated for it.
#include <cstddef>
#include <cstdint>

struct NrbfLimits {
  size_t maxStreamBytes = size_t{256} << 20;    // whole stream (a million-point grass file is ~110 MiB)
  size_t maxDocumentBytes = size_t{768} << 20;  // everything the parsed document holds
  uint32_t maxStringBytes = 1u << 20;       // one length-prefixed string
  uint32_t maxMembers = 4096;               // members of one class
  uint32_t maxArrayElements = 1u << 28;     // elements of one array (null runs included)
  uint32_t maxRank = 32;                    // dimensions of one array
  int maxDepth = 64;                        // records nested inside records
};
