#pragma once
// Save records as JSON text, for the save tool and for people: {"kind": ..., then the
// record's members in stream order}, lists as arrays of their elements, SVector3 as
// [x, y, z], SColor as [r, g, b, a], SVector2 as [x, y]. Floats are written in their
// shortest round-trip form ("-0" kept); NaN and infinities, which JSON lacks, as the
// strings "NaN", "Infinity", "-Infinity" (a NaN other than the usual one as "NaN:0x7fc00001").
#include <string>
#include <string_view>

#include "save/SaveRecord.h"
#include "platform/core/Result.h"

class SaveJson {
 public:
  // "player", "ui", "collection" or "zones".
  static std::string_view Kind(const SaveRecord& record);
  // Ends with a newline.
  static std::string Dump(const SaveRecord& record);
  // Reads the shape Dump writes. Every member must be there; keys ending in "__capacity"
  // are notes and ignored; any other key is an error.
  static platform::Result<SaveRecord> Parse(std::string_view text);
};
