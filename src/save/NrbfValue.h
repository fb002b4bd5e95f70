#pragma once
// One value of a parsed MS-NRBF stream, eight bytes: its kind and an index whose meaning
// the kind gives. Values point into the tables of their NrbfDocument.
#include <cstdint>

#include "save/NrbfFormat.h"

enum class NrbfValueKind : uint8_t {
  Null,
  NullRun,    // `index` consecutive null array elements (array elements only)
  Primitive,  // `index` is the byte offset of the value in NrbfDocument::data
  String,     // `index` into NrbfDocument::strings
  Object,     // `index` into NrbfDocument::objects
  Array,      // `index` into NrbfDocument::arrays
  Reference,  // `index` holds the referenced object id; NrbfDocument::Resolve follows it
};

struct NrbfValue {
  NrbfValueKind kind = NrbfValueKind::Null;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // for Primitive
  uint32_t index = 0;

  bool IsNull() const { return kind == NrbfValueKind::Null; }
};
static_assert(sizeof(NrbfValue) == 8);
