#pragma once
// Writes one save record as the standard serializer lays it out: header, library, the
// record's class with member types, then its generic lists, then their backing arrays,
// with ids handed out in that order (element records of struct arrays get negative ids).
// Lists are written as if built by appending their elements one by one, as the game's
// lists are: capacity 4, 8, 16, ... (0 when empty, and then all empty lists of one
// element type share one array), modification counter = count.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "save/NrbfWriter.h"

class NrbfRecordWriter {
 public:
  // A value record of float members (SerializableTypes.SVector3 and its kin).
  struct StructType {
    std::string_view className;
    std::span<const std::string_view> members;
  };

  NrbfRecordWriter(std::string_view className, std::string_view libraryName);

  // Members in stream order. List data is read at Finish(): it must stay alive until then.
  // A list's capacity is the appending one unless given (then at least its count).
  static constexpr int32_t kGrown = -1;
  void Int32(std::string_view name, int32_t value);
  void Bool(std::string_view name, bool value);
  void Int32List(std::string_view name, std::span<const int32_t> items, int32_t capacity = kGrown);
  template <class T>
  void StructList(std::string_view name, const StructType& type, std::span<const T> items, int32_t capacity = kGrown) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    AddStructList(name, type, items.data(), items.size(), sizeof(T), capacity);
  }

  // A list whose `count` elements are made while the stream is written, so that it is
  // never held whole: `fill(out, n)` writes the next n of them (as they stand in the
  // stream: int32 or the struct's floats) to `out`, in order, each element once. The
  // stream is the one the same elements given as a span would make.
  using Fill = std::function<void(void* out, size_t n)>;
  void Int32List(std::string_view name, size_t count, Fill fill, int32_t capacity = kGrown);
  template <class T>
  void StructList(std::string_view name, const StructType& type, size_t count, Fill fill, int32_t capacity = kGrown) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    AddStructList(name, type, nullptr, count, sizeof(T), capacity);
    lists_.back().fill = std::move(fill);
  }

  std::string Finish();
  // The same stream handed to `sink` in pieces of about `chunk` bytes; false when the
  // sink failed.
  bool Finish(const NrbfWriter::Sink& sink, size_t chunk = size_t{1} << 20);

  // Capacity of a list after appending `count` elements one by one to an empty list.
  static int32_t Capacity(size_t count);

 private:
  enum class Kind { Int32, Bool, List };
  struct Field {
    std::string_view name;
    Kind kind;
    int32_t value = 0;  // Int32, Bool
    size_t list = 0;    // List: index into lists_
  };
  struct List {
    const StructType* type = nullptr;  // null for lists of Int32
    const void* data = nullptr;
    size_t count = 0;
    size_t stride = 0;  // bytes per element for struct lists
    int32_t capacity = 0;
    Fill fill;  // instead of data
  };
  void Emit(NrbfWriter& w) const;
  void AddStructList(std::string_view name, const StructType& type, const void* data, size_t count, size_t stride,
                     int32_t capacity);

  std::string_view className_;
  std::string libraryName_;
  std::vector<Field> fields_;
  std::vector<List> lists_;
};
