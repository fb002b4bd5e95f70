/*
 * Answers questions about values of a parsed document for messages: where their record began and
 * how to name them. OffsetOf and Describe switch on the kind, then use the value's index in the
 * table of that kind, so they need a value taken from this same document.
 */
#include "save/NrbfDocument.h"

uint32_t NrbfDocument::OffsetOf(NrbfValue value) const {
  switch (value.kind) {
    case NrbfValueKind::Object: return objects[value.index].offset;
    case NrbfValueKind::Array: return arrays[value.index].offset;
    case NrbfValueKind::String: return strings[value.index].offset;
    default: return 0;
  }
}

std::string NrbfDocument::Describe(NrbfValue value) const {
  switch (value.kind) {
    case NrbfValueKind::Null:
    case NrbfValueKind::NullRun: return "null";
    case NrbfValueKind::Primitive: return "a primitive " + std::string(NrbfPrimitiveName(value.primitive));
    case NrbfValueKind::String: return "a string";
    case NrbfValueKind::Object: return Printable(classes[objects[value.index].classIndex].name);
    case NrbfValueKind::Array: return "an array";
    case NrbfValueKind::Reference: return "a reference";
  }
  return "a value";
}

// Scans linearly and returns an empty view for an unknown id. The view points into libraries, so
// it lasts only while that table is unchanged.
std::string_view NrbfDocument::LibraryName(int32_t id) const {
  for (const auto& [libraryId, name] : libraries) {
    if (libraryId == id) return name;
  }
  return {};
}

std::string NrbfDocument::Printable(std::string_view text) {
  constexpr size_t kMax = 120;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size() && i < kMax; ++i) {
    // Unsigned first, so that byte 0xe9 is 233 and yields the digits e and 9, where a negative
    // char would index outside kHex.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (text.size() > kMax) out += "...";
  return out;
}
