#include "save/NrbfDirectReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/storage/FileReader.h"
#include "save/NrbfFormat.h"
#include "save/NrbfListName.h"
#include "save/SaveElementType.h"
#include "save/SaveRecordSchema.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

using Rt = NrbfRecordType;

// Thrown on the first byte that is not the layout; the general reader takes over.
struct NotThisLayout {};

[[noreturn]] void Decline() { throw NotThisLayout{}; }
void Require(bool ok) {
  if (!ok) Decline();
}

constexpr std::string_view kInt32Element = "System.Int32";

// The stream front to back: either bytes in memory, or a file read in pieces into a
// buffer of its own (then no piece longer than the buffer can be taken at once).
class Cursor {
 public:
  Cursor(std::span<const uint8_t> in, uint32_t maxString)
      : data_(in.data()), end_(in.size()), total_(in.size()), maxString_(maxString) {}
  Cursor(platform::FileReader& file, size_t buffer, uint32_t maxString)
      : file_(&file), buffer_(buffer), total_(file.Size()), maxString_(maxString) {
    data_ = buffer_.data();
  }

  // Bytes the stream holds beyond what was taken.
  uint64_t Left() const { return total_ - consumed_; }
  // The largest piece Take can hand out at once.
  size_t Window() const { return file_ ? buffer_.size() : end_; }
  uint8_t U8() { return *Take(1); }
  void Expect(Rt type) { Require(U8() == uint8_t(type)); }
  void Expect(NrbfBinaryType type) { Require(U8() == uint8_t(type)); }
  void Expect(NrbfPrimitiveType type) { Require(U8() == uint8_t(type)); }
  int32_t I32() {
    int32_t v;
    std::memcpy(&v, Take(4), 4);
    return v;
  }
  // Valid until the next Take.
  const uint8_t* Take(size_t n) {
    Require(n <= Left());
    if (end_ - pos_ < n) Fill(n);
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    consumed_ += n;
    return p;
  }
  // A length-prefixed string, under the same rules as the general reader.
  std::string_view Text() {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      const uint8_t b = U8();
      Require(i < 4 || b <= 0x07);
      length |= uint32_t(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    Require(length <= maxString_);
    return {reinterpret_cast<const char*>(Take(length)), length};
  }
  // Whether the stream ends here; a file must also end where it did when it was opened.
  bool AtEnd() {
    if (Left() != 0 || pos_ != end_) return false;
    if (!file_) return true;
    uint8_t extra;
    return file_->Read(&extra, 1) == 0;
  }

 private:
  // Moves what is left to the front of the buffer and reads until `n` bytes are there.
  void Fill(size_t n) {
    Require(file_ && n <= buffer_.size());
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    while (end_ < n) {
      const size_t want = std::min<uint64_t>(buffer_.size() - end_, total_ - consumed_ - end_);
      Require(want > 0);
      const ptrdiff_t got = file_->Read(buffer_.data() + end_, want);
      Require(got > 0);  // an error, or a file shorter than it was
      end_ += size_t(got);
    }
  }

  platform::FileReader* file_ = nullptr;
  std::vector<uint8_t> buffer_;
  const uint8_t* data_ = nullptr;
  size_t pos_ = 0, end_ = 0;
  uint64_t total_ = 0, consumed_ = 0;
  uint32_t maxString_;
};

// What one member of the record is, from its place in the schema.
enum class Kind { Int32, Bool, Int32List, StructList };

template <class R>
Kind KindOf(const SaveMember<R>& member) {
  switch (member.index()) {
    case 0: return Kind::Int32;
    case 1: return Kind::Bool;
    case 2: return Kind::Int32List;
    default: return Kind::StructList;
  }
}

template <class R>
std::string_view ElementOf(const SaveMember<R>& member) {
  return std::visit(
      [](auto m) -> std::string_view {
        using V = std::remove_cvref_t<decltype(std::declval<R&>().*m)>;
        if constexpr (std::is_same_v<V, std::vector<SVector3>> || std::is_same_v<V, std::vector<SVector2>> ||
                      std::is_same_v<V, std::vector<SColor>>) {
          return SaveElementType<typename V::value_type>::kClassName;
        } else {
          return kInt32Element;
        }
      },
      member);
}

// The stream ids of the element classes once their first element has carried them (0 until then).
struct ElementClasses {
  int32_t vector3 = 0, vector2 = 0, color = 0;
  template <class E>
  int32_t& Of() {
    if constexpr (std::is_same_v<E, SVector3>) return vector3;
    else if constexpr (std::is_same_v<E, SVector2>) return vector2;
    else return color;
  }
  bool Uses(int32_t id) const { return id == vector3 || id == vector2 || id == color; }
};

// Out of line, and so out of the record visitors, which name every list type for every
// record (the compiler would otherwise look into list members a record does not have).
[[gnu::noinline]] void ReadInts(Cursor& c, uint32_t length, uint32_t size, std::vector<int32_t>& out) {
  Require(uint64_t(length) * 4 <= c.Left());
  out.resize(size);
  const size_t batch = std::max<size_t>(1, c.Window() / 4);
  for (uint32_t i = 0; i < length;) {
    const uint32_t n = uint32_t(std::min<uint64_t>(length - i, batch));
    const uint8_t* p = c.Take(size_t(n) * 4);
    if (i < size) std::memcpy(out.data() + i, p, size_t(std::min(n, size - i)) * 4);
    i += n;
  }
}

template <class E>
[[gnu::noinline]] void TakePrefix(std::vector<E>& out, const std::vector<E>& from, uint32_t size) {
  Require(from.size() >= size);
  out.assign(from.begin(), from.begin() + size);
}

template <class E>
[[gnu::noinline]] void ReadElements(Cursor& c, uint32_t length, uint32_t size, int32_t library, ElementClasses& classes, std::vector<E>& out) {
  using Type = SaveElementType<E>;
  constexpr size_t kFloats = std::size(Type::kMembers);
  constexpr size_t kStride = kFloats * sizeof(float);
  static_assert(sizeof(E) == kStride && std::is_trivially_copyable_v<E>);
  constexpr size_t kRecord = 9 + kStride;  // a ClassWithId record and its values
  // Every element takes at least a ClassWithId record: the bytes are there before
  // anything is allocated for them.
  Require(uint64_t(length) * kRecord <= c.Left());
  out.resize(size);
  uint32_t i = 0;
  int32_t& classId = classes.Of<E>();
  if (classId == 0 && length > 0) {
    // The first element of its class anywhere in the stream carries the class.
    c.Expect(Rt::ClassWithMembersAndTypes);
    const int32_t id = c.I32();
    Require(id < 0 && !classes.Uses(id));
    Require(c.Text() == Type::kClassName);
    Require(c.I32() == int32_t(kFloats));
    for (std::string_view member : Type::kMembers) Require(c.Text() == member);
    for (size_t k = 0; k < kFloats; ++k) c.Expect(NrbfBinaryType::Primitive);
    for (size_t k = 0; k < kFloats; ++k) c.Expect(NrbfPrimitiveType::Single);
    Require(c.I32() == library);
    const uint8_t* values = c.Take(kStride);
    if (size > 0) std::memcpy(&out[0], values, kStride);
    classId = id;
    i = 1;
  }
  const size_t batch = std::max<size_t>(1, c.Window() / kRecord);
  bool ok = true;
  while (i < length) {
    const uint32_t end = uint32_t(std::min<uint64_t>(length, uint64_t(i) + batch));
    const uint8_t* p = c.Take(size_t(end - i) * kRecord);
    for (; i < end; ++i, p += kRecord) {
      int32_t id, metadata;
      std::memcpy(&id, p + 1, 4);
      std::memcpy(&metadata, p + 5, 4);
      ok &= (p[0] == uint8_t(Rt::ClassWithId)) & (id < 0) & (metadata == classId);
      if (i < size) std::memcpy(&out[i], p + 9, kStride);
    }
  }
  Require(ok);
}

template <class R>
R ReadRecord(Cursor& c, const NrbfLimits& limits) {
  using Schema = SaveRecordSchema<R>;
  constexpr size_t kN = std::size(Schema::kFields);
  // Limits this reader does not count itself: it leaves streams near them to the
  // general reader.
  Require(kN <= limits.maxMembers && limits.maxMembers >= 4 && limits.maxDepth >= 2 && limits.maxRank >= 1);

  c.Expect(Rt::SerializedStreamHeader);
  const int32_t rootId = c.I32();
  c.I32();  // header id
  Require(c.I32() == 1);
  Require(c.I32() == 0);
  Require(rootId > 0);

  c.Expect(Rt::BinaryLibrary);
  const int32_t library = c.I32();
  Require(library > 0);
  c.Text();

  c.Expect(Rt::ClassWithMembersAndTypes);
  Require(c.I32() == rootId);
  Require(c.Text() == Schema::kClassName);
  Require(c.I32() == int32_t(kN));
  for (const SaveField<R>& f : Schema::kFields) Require(c.Text() == f.name);
  for (const SaveField<R>& f : Schema::kFields) {
    const Kind kind = KindOf(f.member);
    c.Expect(kind == Kind::Int32 || kind == Kind::Bool ? NrbfBinaryType::Primitive : NrbfBinaryType::SystemClass);
  }
  for (const SaveField<R>& f : Schema::kFields) {
    switch (KindOf(f.member)) {
      case Kind::Int32: c.Expect(NrbfPrimitiveType::Int32); break;
      case Kind::Bool: c.Expect(NrbfPrimitiveType::Boolean); break;
      default: c.Text(); break;
    }
  }
  Require(c.I32() == library);

  R r;
  struct List {
    const SaveField<R>* field;
    std::string_view element;
    int32_t id;
    int32_t array = 0;
    uint32_t size = 0;
  };
  std::vector<List> lists;
  lists.reserve(kN);
  auto isListId = [&](int32_t id) {
    for (const List& l : lists)
      if (l.id == id) return true;
    return false;
  };
  for (const SaveField<R>& f : Schema::kFields) {
    std::visit(
        [&](auto m) {
          using V = std::remove_cvref_t<decltype(r.*m)>;
          if constexpr (std::is_same_v<V, int32_t>) {
            r.*m = c.I32();
          } else if constexpr (std::is_same_v<V, bool>) {
            r.*m = c.U8() != 0;
          } else {
            c.Expect(Rt::MemberReference);
            const int32_t id = c.I32();
            Require(id > 0 && id != rootId && !isListId(id));
            lists.push_back({&f, ElementOf<R>(f.member), id});
          }
        },
        f.member);
  }

  // The list records in the order the root refers to them; each list type's first one
  // carries the class.
  struct ListClass {
    int32_t id;
    std::string_view element;
  };
  std::vector<ListClass> listClasses;
  for (List& l : lists) {
    const bool ints = l.element == kInt32Element;
    const uint8_t type = c.U8();
    if (type == uint8_t(Rt::SystemClassWithMembersAndTypes)) {
      Require(c.I32() == l.id);
      Require(NrbfListName::IsListOf(c.Text(), l.element));
      Require(c.I32() == 3);
      Require(c.Text() == "_items");
      Require(c.Text() == "_size");
      Require(c.Text() == "_version");
      c.Expect(ints ? NrbfBinaryType::PrimitiveArray : NrbfBinaryType::Class);
      c.Expect(NrbfBinaryType::Primitive);
      c.Expect(NrbfBinaryType::Primitive);
      if (ints) {
        c.Expect(NrbfPrimitiveType::Int32);
      } else {
        const std::string_view items = c.Text();
        Require(items.size() == l.element.size() + 2 && items.substr(0, l.element.size()) == l.element &&
                items.substr(l.element.size()) == "[]");
        Require(c.I32() == library);
      }
      c.Expect(NrbfPrimitiveType::Int32);
      c.Expect(NrbfPrimitiveType::Int32);
      listClasses.push_back({l.id, l.element});
    } else {
      Require(type == uint8_t(Rt::ClassWithId));
      Require(c.I32() == l.id);
      const int32_t metadata = c.I32();
      bool known = false;
      for (const ListClass& k : listClasses) known = known || (k.id == metadata && k.element == l.element);
      Require(known);
    }
    c.Expect(Rt::MemberReference);
    l.array = c.I32();
    Require(l.array > 0 && l.array != rootId && !isListId(l.array));
    const int32_t size = c.I32();
    Require(size >= 0);
    l.size = uint32_t(size);
    c.I32();  // _version
  }

  // The backing arrays in order of first reference; a shared one (the empty lists of one
  // element type) is read once and serves every list that refers to it.
  ElementClasses classes;
  std::vector<int32_t> done;
  for (size_t first = 0; first < lists.size(); ++first) {
    const List& head = lists[first];
    bool seen = false;
    for (int32_t id : done) seen = seen || id == head.array;
    if (seen) continue;
    done.push_back(head.array);
    const bool ints = head.element == kInt32Element;
    if (ints) {
      c.Expect(Rt::ArraySinglePrimitive);
      Require(c.I32() == head.array);
    } else {
      c.Expect(Rt::BinaryArray);
      Require(c.I32() == head.array);
      Require(c.U8() == uint8_t(NrbfArrayShape::Single));
      Require(c.I32() == 1);
    }
    const int32_t signedLength = c.I32();
    Require(signedLength >= 0 && uint32_t(signedLength) <= limits.maxArrayElements);
    const auto length = uint32_t(signedLength);
    if (ints) {
      c.Expect(NrbfPrimitiveType::Int32);
    } else {
      c.Expect(NrbfBinaryType::Class);
      Require(c.Text() == head.element);
      Require(c.I32() == library);
    }
    // Every list on this array must be of its element type and fit in it.
    for (size_t k = first; k < lists.size(); ++k) {
      if (lists[k].array == head.array) Require(lists[k].element == head.element && lists[k].size <= length);
    }
    bool elementsRead = false;
    for (size_t k = first; k < lists.size(); ++k) {
      const List& l = lists[k];
      if (l.array != head.array) continue;
      std::visit(
          [&](auto m) {
            using V = std::remove_cvref_t<decltype(r.*m)>;
            if constexpr (!std::is_same_v<V, int32_t> && !std::is_same_v<V, bool>) {
              if (!elementsRead) {
                if constexpr (std::is_same_v<V, std::vector<int32_t>>) {
                  ReadInts(c, length, l.size, r.*m);
                } else {
                  ReadElements(c, length, l.size, library, classes, r.*m);
                }
                elementsRead = true;
              } else {
                // A later list on the same array: the records are read; take its prefix
                // from the list that read them.
                std::visit(
                    [&](auto headMember) {
                      using H = std::remove_cvref_t<decltype(r.*headMember)>;
                      if constexpr (std::is_same_v<H, V>) {
                        TakePrefix(r.*m, r.*headMember, l.size);
                      } else {
                        Decline();
                      }
                    },
                    head.field->member);
              }
            }
          },
          l.field->member);
    }
  }
  c.Expect(Rt::MessageEnd);
  Require(c.AtEnd());
  return r;
}

// The general reader's limits for a stream of `size` bytes, as far as this reader does
// not count them itself.
bool WithinLimits(uint64_t size, const NrbfLimits& limits) {
  // What the general reader would keep of such a stream is under three times its size;
  // near the document limit it decides alone.
  return limits.maxDocumentBytes >= (1u << 20) && size <= limits.maxStreamBytes &&
         size <= (limits.maxDocumentBytes - (1u << 20)) / 3;
}

template <class T>
std::optional<T> Run(Cursor& c, const NrbfLimits& limits) {
  try {
    return ReadRecord<T>(c, limits);
  } catch (const NotThisLayout&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // the general reader reports it
  }
}

}  // namespace

template <class T>
std::optional<T> NrbfDirectReader::Read(std::span<const uint8_t> stream, const NrbfLimits& limits) {
  if (!WithinLimits(stream.size(), limits)) return std::nullopt;
  Cursor c(stream, limits.maxStringBytes);
  return Run<T>(c, limits);
}

template <class T>
std::optional<T> NrbfDirectReader::ReadFile(platform::FileReader& file, const NrbfLimits& limits, size_t buffer) {
  if (!WithinLimits(file.Size(), limits)) return std::nullopt;
  try {
    Cursor c(file, buffer, limits.maxStringBytes);
    return Run<T>(c, limits);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

template std::optional<SaveDataPlayer> NrbfDirectReader::Read<SaveDataPlayer>(std::span<const uint8_t>, const NrbfLimits&);
template std::optional<SaveDataUI> NrbfDirectReader::Read<SaveDataUI>(std::span<const uint8_t>, const NrbfLimits&);
template std::optional<SaveDataCollection> NrbfDirectReader::Read<SaveDataCollection>(std::span<const uint8_t>,
                                                                                      const NrbfLimits&);
template std::optional<ZonesData> NrbfDirectReader::Read<ZonesData>(std::span<const uint8_t>, const NrbfLimits&);
template std::optional<SaveDataPlayer> NrbfDirectReader::ReadFile<SaveDataPlayer>(platform::FileReader&, const NrbfLimits&, size_t);
template std::optional<SaveDataUI> NrbfDirectReader::ReadFile<SaveDataUI>(platform::FileReader&, const NrbfLimits&, size_t);
template std::optional<SaveDataCollection> NrbfDirectReader::ReadFile<SaveDataCollection>(platform::FileReader&,
                                                                                          const NrbfLimits&, size_t);
template std::optional<ZonesData> NrbfDirectReader::ReadFile<ZonesData>(platform::FileReader&, const NrbfLimits&, size_t);
