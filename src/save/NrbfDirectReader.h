#pragma once
// Reads a save record straight from its bytes when the stream is laid out exactly the way
// the standard serializer (and NrbfRecordWriter) lays records out: header, one library,
// the record's class, its lists in member order, their backing arrays in order of first
// reference, densely numbered ids. A grass file of a million points so reads in one pass
// over the bytes, with no document in between.
//
// It answers only "here is the record" or "not that layout": every stream it does not take
// (another writer's record order or numbering, a null list, a malformed or hostile stream,
// limits it cannot vouch for) is left to the general reader, which gives the verdict and
// the error. So it accepts a stream only where the general reader accepts it too, with the
// same values bit for bit, and never rejects one on its own.
#include <cstdint>
#include <optional>
#include <span>

#include "save/NrbfLimits.h"

namespace platform {
class FileReader;
}

class NrbfDirectReader {
 public:
  // T is one of the SaveRecord types.
  template <class T>
  static std::optional<T> Read(std::span<const uint8_t> stream, const NrbfLimits& limits = {});
  // The same from a file read front to back through a buffer of `buffer` bytes, so a
  // large file is never held whole. Also declines a file that does not read to its end
  // as it was when opened, and a string longer than the buffer.
  template <class T>
  static std::optional<T> ReadFile(platform::FileReader& file, const NrbfLimits& limits = {},
                                   size_t buffer = size_t{1} << 20);
};
