#pragma once
// Save records to and from MS-NRBF streams. Writing gives the bytes the standard
// serializer would write for the record (with `library` as the library name); reading
// accepts any valid stream of the record, whatever record types its writer chose, and
// checks that the root is the record the caller expects.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "save/NrbfDocument.h"
#include "save/NrbfLimits.h"
#include "save/SaveLibrary.h"
#include "save/SaveRecord.h"
#include "save/SaveRecordSchema.h"
#include "platform/core/Result.h"

class SaveCodec {
 public:
  static std::string Write(const SaveDataPlayer& record, std::string_view library = SaveLibrary::kName);
  static std::string Write(const SaveDataUI& record, std::string_view library = SaveLibrary::kName);
  static std::string Write(const SaveDataCollection& record, std::string_view library = SaveLibrary::kName);
  static std::string Write(const ZonesData& record, std::string_view library = SaveLibrary::kName);
  static std::string Write(const SaveRecord& record, std::string_view library = SaveLibrary::kName);
  // The same bytes handed to `sink` in pieces of about `chunk` bytes (a large record
  // needs no buffer of its size); false when the sink failed. T is one of the SaveRecord
  // types.
  template <class T>
  static bool WriteTo(const T& record, const std::function<bool(std::string_view)>& sink,
                      std::string_view library = SaveLibrary::kName, size_t chunk = size_t{1} << 20);
  // A list member made while the record is written instead of taken from the record, so
  // that a large one is never held whole (a grass field keeps its points in other forms):
  // `count` elements, of which `fill(out, n)` writes the next n (int32s, or the element
  // struct's floats) to `out`, in order.
  struct MadeList {
    size_t count = 0;
    std::function<void(void* out, size_t n)> fill;
  };
  // The made list of a list member by its stream name, or nothing for the record's own.
  using MadeLists = std::function<std::optional<MadeList>(std::string_view member)>;
  // The same bytes as WriteTo of the record holding the made lists.
  template <class T>
  static bool WriteTo(const T& record, const MadeLists& made, const std::function<bool(std::string_view)>& sink,
                      std::string_view library = SaveLibrary::kName, size_t chunk = size_t{1} << 20);

  // T is one of the SaveRecord types. An error names what is wrong, e.g.
  // "expected SaveDataPlayer, found ZonesData (at byte 87)".
  template <class T>
  static platform::Result<T> Read(std::span<const uint8_t> stream, const NrbfLimits& limits = {});
  // Whichever record the stream's root is.
  static platform::Result<SaveRecord> ReadAny(std::span<const uint8_t> stream, const NrbfLimits& limits = {});

  template <class T>
  static platform::Result<T> FromDocument(const NrbfDocument& document);

  // The class name a record type is written under ("SaveDataPlayer", "ZonesData", ...).
  template <class T>
  static constexpr std::string_view ClassName() {
    return SaveRecordSchema<T>::kClassName;
  }
};

inline std::span<const uint8_t> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}
