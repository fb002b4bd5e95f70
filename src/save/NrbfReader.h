#pragma once
// Parses an MS-NRBF stream into an NrbfDocument. Every stream is treated as hostile:
// lengths, counts, nesting and memory are bounded (NrbfLimits), nothing is read past the
// end, object ids must be unique and every reference must name one.
#include <cstdint>
#include <span>

#include "save/NrbfDocument.h"
#include "save/NrbfLimits.h"
#include "platform/core/Result.h"

class NrbfReader {
 public:
  // The whole stream must be one message: header, records, message end, nothing after.
  // Never throws; a fault comes back as an error naming what is wrong and its offset.
  static platform::Result<NrbfDocument> Read(std::span<const uint8_t> stream, const NrbfLimits& limits = {});
};
