/*
 * Turns save records into MS-NRBF streams and back, with SaveRecordSchema's field table driving
 * both directions. Writing walks the table into an NrbfRecordWriter, whose Finish makes the bytes
 * or streams them to a sink. Reading first tries NrbfDirectReader; if that declines, the stream is
 * parsed into an NrbfDocument and a Decoder picks out the fields by name. The Decoder reports a
 * mismatch by throwing DecodeFailure, which Guarded turns into a failed Result.
 */
#include "save/SaveCodec.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "save/NrbfDirectReader.h"
#include "save/NrbfListName.h"
#include "save/NrbfReader.h"
#include "save/NrbfRecordWriter.h"
#include "save/SaveElementType.h"
#include "save/SaveRecordSchema.h"
#include "save/StreamFailure.h"

using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

// The static gives each T one StructType with a fixed address. LayoutOf compares that address to
// tell whether a class was already checked, and the record writer's lists hold a pointer to it
// until Finish.
template <class T>
const NrbfRecordWriter::StructType& StructTypeOf() {
  static const NrbfRecordWriter::StructType type{SaveElementType<T>::kClassName, SaveElementType<T>::kMembers};
  return type;
}

// Thrown by Decoder::Fail and caught in Guarded, so it stays within this file. `offset` is the
// position in the stream that the message is about.
struct DecodeFailure {
  std::string message;
  uint32_t offset;
};

// Reads typed members out of a parsed stream; every mismatch with the expected record
// shape ends the read with a message naming the member.
class Decoder {
 public:
  // One layout slot per class of the document, indexed by an object's classIndex. The document is
  // held by reference and must outlive the decoder.
  explicit Decoder(const NrbfDocument& doc) : doc_(doc), layouts_(doc.classes.size()) {}

  const NrbfObject& Root(std::string_view className) {
    const NrbfValue root = doc_.Root();
    if (root.kind != NrbfValueKind::Object) Fail(doc_.OffsetOf(root), "expected " + std::string(className) + ", found " + doc_.Describe(root));
    const NrbfObject& object = doc_.objects[root.index];
    if (doc_.ClassOf(object).name != className) {
      Fail(object.offset, "expected " + std::string(className) + ", found " + doc_.Describe(root));
    }
    return object;
  }

  // The type must match exactly: an integer of another width is a failure, not a conversion.
  int32_t Int32(const NrbfObject& object, std::string_view member) {
    const NrbfValue v = Member(object, member);
    ExpectPrimitive(object, member, v, NrbfPrimitiveType::Int32);
    return doc_.Primitive<int32_t>(v);
  }

  bool Bool(const NrbfObject& object, std::string_view member) {
    const NrbfValue v = Member(object, member);
    ExpectPrimitive(object, member, v, NrbfPrimitiveType::Boolean);
    // Read as a byte, since a C++ bool may not hold anything but 0 or 1; a stored 2 counts as
    // true.
    return doc_.Primitive<uint8_t>(v) != 0;
  }

  std::vector<int32_t> Int32List(const NrbfObject& owner, std::string_view member) {
    const Items items = ListItems(owner, member, "System.Int32");
    // Sized by the list's _size, not by its capacity: a list of 5 in an array of 8 gives 5 values
    // and the 3 spare slots are left out. ListItems has already checked that the array has that
    // many.
    std::vector<int32_t> out(items.size);
    if (!items.array) return out;
    const NrbfArray& array = *items.array;
    if (array.IsPrimitive()) {
      if (array.primitive != NrbfPrimitiveType::Int32) {
        Fail(array.offset, "the items of " + std::string(member) + " are " + std::string(NrbfPrimitiveName(array.primitive)) + ", expected Int32");
      }
      // A raw Int32 array lies in the stream as consecutive four-byte values, so one copy takes
      // them all. The test keeps memcpy from being given the null pointer an empty vector may
      // return.
      if (items.size) std::memcpy(out.data(), doc_.data.data() + array.data, items.size * sizeof(int32_t));
      return out;
    }
    // An array of general elements can hold its integers one by one, perhaps behind references. A
    // null among the first _size elements ends the read; slots beyond _size are not looked at.
    Elements elements(array);
    for (uint32_t i = 0; i < items.size; ++i) {
      const NrbfValue v = doc_.Resolve(elements.Next());
      if (v.kind != NrbfValueKind::Primitive || v.primitive != NrbfPrimitiveType::Int32) {
        Fail(array.offset, ElementName(member, i) + " is " + doc_.Describe(v) + ", expected an Int32");
      }
      out[i] = doc_.Primitive<int32_t>(v);
    }
    return out;
  }

  template <class T>
  std::vector<T> StructList(const NrbfObject& owner, std::string_view member) {
    const NrbfRecordWriter::StructType& type = StructTypeOf<T>();
    // T consists of floats alone, so its size gives the member count: 2 for SVector2, 3 for
    // SVector3, 4 for SColor. The construction below handles just these three.
    constexpr size_t kFloats = sizeof(T) / sizeof(float);
    const Items items = ListItems(owner, member, type.className);
    std::vector<T> out(items.size);
    if (!items.array) return out;
    const NrbfArray& array = *items.array;
    if (array.IsPrimitive()) {
      Fail(array.offset, "the items of " + std::string(member) + " are " + std::string(NrbfPrimitiveName(array.primitive)) + ", expected " + std::string(type.className));
    }
    Elements elements(array);
    for (uint32_t i = 0; i < items.size; ++i) {
      const NrbfValue v = doc_.Resolve(elements.Next());
      if (v.kind != NrbfValueKind::Object) Fail(array.offset, ElementName(member, i) + " is " + doc_.Describe(v) + ", expected " + std::string(type.className));
      const NrbfObject& element = doc_.objects[v.index];
      const Layout& layout = LayoutOf(element, type, member, i);
      std::array<float, kFloats> floats;
      for (size_t k = 0; k < kFloats; ++k) {
        // A flat layout loads each float at a known offset from the element's fields. Otherwise a
        // value may sit in a record of its own, so it is resolved and its type checked for each
        // element.
        if (layout.flat) {
          floats[k] = doc_.Load<float>(element.fields + layout.offsets[k]);
        } else {
          const NrbfValue f = doc_.Resolve(doc_.Member(element, layout.members[k]));
          if (f.kind != NrbfValueKind::Primitive || f.primitive != NrbfPrimitiveType::Single) {
            Fail(element.offset, "member " + std::string(type.members[k]) + " of " + ElementName(member, i) + " is " + doc_.Describe(f) + ", expected a Single");
          }
          floats[k] = doc_.Primitive<float>(f);
        }
      }
      // The floats are in the order of type.members, so the names in kMembers must be in the order
      // of T's constructor parameters, whatever order the stream stores them in.
      if constexpr (kFloats == 2) {
        out[i] = T(floats[0], floats[1]);
      } else if constexpr (kFloats == 3) {
        out[i] = T(floats[0], floats[1], floats[2]);
      } else {
        out[i] = T(floats[0], floats[1], floats[2], floats[3]);
      }
    }
    return out;
  }

 private:
  const NrbfDocument& doc_;

  // Where a struct class keeps its float members, worked out once per class.
  struct Layout {
    // Also marks the slot as filled: it stays null until LayoutOf has checked each member.
    const NrbfRecordWriter::StructType* type = nullptr;  // the type it was checked against
    bool flat = false;               // every member a raw Single: read straight from the fields
    // Four entries, as many as the widest struct, SColor, needs. A StructType with more members
    // would need larger arrays here and in `members`.
    std::array<uint32_t, 4> offsets{};
    std::array<uint32_t, 4> members{};
  };
  std::vector<Layout> layouts_;

  struct Items {
    // Null for a list that holds nothing and has no array to read, in which case `size` is 0.
    const NrbfArray* array = nullptr;
    uint32_t size = 0;
  };

  // Walks an array's elements in order, unfolding null runs.
  class Elements {
   public:
    // Keeps a reference to the array's own elements, so the array must stay in place during the
    // walk.
    explicit Elements(const NrbfArray& array) : elements_(array.elements) {}
    // There is no end check: the caller asks for at most array.count elements, which ListItems
    // ensures by its test of _size.
    NrbfValue Next() {
      if (run_ > 0) {
        --run_;
        return {};
      }
      const NrbfValue v = elements_[next_++];
      if (v.kind == NrbfValueKind::NullRun) {
        // A run of 3 gives one null now and leaves 2 for the next calls; `next_` has already moved
        // past the run's single entry.
        run_ = v.index - 1;
        return {};
      }
      return v;
    }

   private:
    const std::vector<NrbfValue>& elements_;
    size_t next_ = 0;
    uint32_t run_ = 0;
  };

  // Does not return, so callers use the checked value right after the test without an else branch.
  [[noreturn]] static void Fail(uint32_t offset, std::string message) { throw DecodeFailure{std::move(message), offset}; }

  static std::string ElementName(std::string_view list, uint32_t i) {
    return "element " + std::to_string(i) + " of " + std::string(list);
  }

  // A missing member ends the read, while one that is present but null is passed on for the caller
  // to judge. References are followed here, so the callers see the value itself.
  NrbfValue Member(const NrbfObject& object, std::string_view member) {
    const NrbfClass& c = doc_.ClassOf(object);
    const int i = c.FindMember(member);
    if (i < 0) Fail(object.offset, NrbfDocument::Printable(c.name) + " has no member " + std::string(member));
    return doc_.Resolve(doc_.Member(object, size_t(i)));
  }

  // A null value fails here as well, since its kind is not Primitive.
  void ExpectPrimitive(const NrbfObject& object, std::string_view member, NrbfValue v, NrbfPrimitiveType type) {
    if (v.kind != NrbfValueKind::Primitive || v.primitive != type) {
      Fail(object.offset, "member " + std::string(member) + " of " + NrbfDocument::Printable(doc_.ClassOf(object).name) + " is " +
                              doc_.Describe(v) + ", expected " + (type == NrbfPrimitiveType::Int32 ? "an " : "a ") +
                              std::string(NrbfPrimitiveName(type)));
    }
  }

  // The list a member refers to: a generic list of `elementType` (its library is not
  // looked at), its backing array and its count.
  Items ListItems(const NrbfObject& owner, std::string_view member, std::string_view elementType) {
    const NrbfValue v = Member(owner, member);
    // A list member that was never created is written as null (an older build, a
    // hand-made file): it holds nothing, and the rest of the record stays good.
    if (v.IsNull()) return {};
    const std::string expected = "a List of " + std::string(elementType);
    if (v.kind != NrbfValueKind::Object) Fail(owner.offset, "member " + std::string(member) + " is " + doc_.Describe(v) + ", expected " + expected);
    const NrbfObject& list = doc_.objects[v.index];
    if (!NrbfListName::IsListOf(doc_.ClassOf(list).name, elementType)) {
      Fail(list.offset, "member " + std::string(member) + " is " + doc_.Describe(v) + ", expected " + expected);
    }
    const int32_t size = Int32(list, "_size");
    // Tested before the casts to uint32_t below, where -1 would turn into 4294967295.
    if (size < 0) Fail(list.offset, "list " + std::string(member) + " has a negative _size (" + std::to_string(size) + ")");
    const NrbfValue items = Member(list, "_items");
    // A null array is accepted only together with a zero count; a list that claims elements must
    // have somewhere to hold them.
    if (items.IsNull() && size == 0) return {};
    if (items.kind != NrbfValueKind::Array) Fail(list.offset, "the _items of list " + std::string(member) + " is " + doc_.Describe(items) + ", expected an array");
    const NrbfArray& array = doc_.arrays[items.index];
    if (array.rank != 1) Fail(array.offset, "the _items of list " + std::string(member) + " has " + std::to_string(array.rank) + " dimensions");
    // _size may be less than the array's count, because a grown list keeps spare capacity, but not
    // more: the callers read that many elements without another check.
    if (uint32_t(size) > array.count) {
      Fail(list.offset, "list " + std::string(member) + " has _size " + std::to_string(size) + " but its _items array holds " + std::to_string(array.count));
    }
    return {&array, uint32_t(size)};
  }

  // Checks a struct class at its first element and reuses the result for later ones, so a long
  // list costs one name lookup per member rather than one per element.
  const Layout& LayoutOf(const NrbfObject& element, const NrbfRecordWriter::StructType& type, std::string_view list, uint32_t i) {
    Layout& layout = layouts_[element.classIndex];
    // The type is compared too: a class already accepted as SVector3 that turns up in a list of
    // SColor is checked again and fails on its name.
    if (layout.type == &type) return layout;
    const NrbfClass& c = doc_.ClassOf(element);
    if (c.name != type.className) {
      Fail(element.offset, ElementName(list, i) + " is " + NrbfDocument::Printable(c.name) + ", expected " + std::string(type.className));
    }
    // Starts true and is cleared by the first member that is not raw, since one such member rules
    // out reading at fixed offsets.
    layout.flat = true;
    for (size_t k = 0; k < type.members.size(); ++k) {
      const int m = c.FindMember(type.members[k]);
      if (m < 0) Fail(element.offset, std::string(type.className) + " has no member " + std::string(type.members[k]));
      const NrbfMember& member = c.members[size_t(m)];
      layout.members[k] = uint32_t(m);
      // Offsets are found by name, so a class that stores z, y, x as raw floats gets offsets 8, 4,
      // 0 and still yields x, y, z.
      layout.offsets[k] = member.offset;
      const bool raw = member.IsRaw();
      // A raw member has the same type in each record of the class, so a wrong one is refused
      // once, here. A member that is not raw can differ from element to element and is checked in
      // StructList.
      if (raw && member.primitive != NrbfPrimitiveType::Single) {
        Fail(element.offset, "member " + std::string(type.members[k]) + " of " + std::string(type.className) + " is " +
                                 std::string(NrbfPrimitiveName(member.primitive)) + ", expected a Single");
      }
      layout.flat = layout.flat && raw;
    }
    // Set last, so that a slot counts as checked only after its members have passed.
    layout.type = &type;
    return layout;
  }
};

// Fills a record by walking the schema. A field missing from the stream is a failure, while
// members the schema does not name are ignored.
template <class T>
platform::Result<T> Decode(const NrbfDocument& doc) {
  using Schema = SaveRecordSchema<T>;
  Decoder d(doc);
  const NrbfObject& root = d.Root(Schema::kClassName);
  T r;
  for (const SaveField<T>& field : Schema::kFields) {
    // Overload resolution prefers the exact handlers for int32_t, bool and vectors of int32_t; any
    // other vector goes to the generic one, which takes its struct type from value_type. A new
    // scalar kind needs a handler of its own.
    std::visit(Overload{
                   [&](int32_t T::*m) { r.*m = d.Int32(root, field.name); },
                   [&](bool T::*m) { r.*m = d.Bool(root, field.name); },
                   [&](std::vector<int32_t> T::*m) { r.*m = d.Int32List(root, field.name); },
                   [&](auto m) {
                     using E = typename std::remove_reference_t<decltype(r.*m)>::value_type;
                     r.*m = d.template StructList<E>(root, field.name);
                   },
               },
               field.member);
  }
  return r;
}

// The returned writer reads list data only at Finish, so `r`, and whatever the fill functions
// refer to, must stay alive until then. The functions below call Finish in the same expression for
// this reason.
template <class T>
NrbfRecordWriter Encoder(const T& r, std::string_view library, const SaveCodec::MadeLists& made = {}) {
  NrbfRecordWriter w(SaveRecordSchema<T>::kClassName, library);
  for (const SaveField<T>& field : SaveRecordSchema<T>::kFields) {
    // Fresh for each field, so a made list cannot carry over to the next one.
    std::optional<SaveCodec::MadeList> list;
    auto madeList = [&] {
      // Asked once for each list field and not for scalars. With an empty `made`, or when it
      // offers no list for the name, the record's own vector is written.
      if (made) list = made(field.name);
      return list.has_value();
    };
    std::visit(Overload{
                   [&](int32_t T::*m) { w.Int32(field.name, r.*m); },
                   [&](bool T::*m) { w.Bool(field.name, r.*m); },
                   [&](std::vector<int32_t> T::*m) {
                     // madeList() has to run first, because it fills the `list` used in the
                     // branch. The fill function is moved into the writer, as `list` ends with
                     // this iteration.
                     if (madeList())
                       w.Int32List(field.name, list->count, std::move(list->fill));
                     else
                       w.Int32List(field.name, r.*m);
                   },
                   [&](auto m) {
                     using E = typename std::remove_reference_t<decltype(r.*m)>::value_type;
                     if (madeList())
                       w.StructList<E>(field.name, StructTypeOf<E>(), list->count, std::move(list->fill));
                     else
                       w.StructList<E>(field.name, StructTypeOf<E>(), r.*m);
                   },
               },
               field.member);
  }
  return w;
}

// Builds the whole stream in memory; WriteTo sends the same records to a sink in pieces.
template <class T>
std::string Encode(const T& r, std::string_view library) {
  return Encoder(r, library).Finish();
}

// The boundary between the Decoder's exceptions and the Result that callers get. Only the two
// kinds caught here become failures; other exceptions pass through.
template <class T>
platform::Result<T> Guarded(const NrbfDocument& doc) {
  try {
    return Decode<T>(doc);
  } catch (const DecodeFailure& f) {
    return StreamFailure(f.message, f.offset);
  } catch (const std::bad_alloc&) {
    // A null run can stand for many elements in a few bytes, and the output vector is sized before
    // they are looked at, so a small stream can ask for a large allocation.
    return platform::Failure{"out of memory while reading the record"};
  }
}

template <class T>
platform::Result<T> ReadRecord(std::span<const uint8_t> stream, const NrbfLimits& limits) {
  // The standard layout reads straight from the bytes; any other stream, and every
  // damaged one, goes through the document, which checks it and names what is wrong.
  if (std::optional<T> direct = NrbfDirectReader::Read<T>(stream, limits)) return std::move(*direct);
  platform::Result<NrbfDocument> doc = NrbfReader::Read(stream, limits);
  // The error is wrapped anew because a Result of a document does not fit the return type.
  if (!doc) return platform::Failure{doc.Error()};
  return Guarded<T>(doc.Value());
}

}  // namespace

std::string SaveCodec::Write(const SaveDataPlayer& r, std::string_view library) { return Encode(r, library); }
std::string SaveCodec::Write(const SaveDataUI& r, std::string_view library) { return Encode(r, library); }
std::string SaveCodec::Write(const SaveDataCollection& r, std::string_view library) { return Encode(r, library); }
std::string SaveCodec::Write(const ZonesData& r, std::string_view library) { return Encode(r, library); }

// Returns false when the sink failed; pieces it had already accepted are not taken back, so the
// caller has to discard the partial output.
template <class T>
bool SaveCodec::WriteTo(const T& record, const std::function<bool(std::string_view)>& sink, std::string_view library,
                        size_t chunk) {
  return Encoder(record, library).Finish(sink, chunk);
}

// For a list that `made` supplies, the record's own vector is not read and may be left empty.
template <class T>
bool SaveCodec::WriteTo(const T& record, const MadeLists& made, const std::function<bool(std::string_view)>& sink,
                        std::string_view library, size_t chunk) {
  return Encoder(record, library, made).Finish(sink, chunk);
}

std::string SaveCodec::Write(const SaveRecord& record, std::string_view library) {
  // Each alternative needs its own Write overload above. Without one, it would convert back to a
  // SaveRecord and this function would call itself without end.
  return std::visit([&](const auto& r) { return Write(r, library); }, record);
}

template <class T>
platform::Result<T> SaveCodec::Read(std::span<const uint8_t> stream, const NrbfLimits& limits) {
  return ReadRecord<T>(stream, limits);
}

// For a stream that is already parsed: it skips the direct reader and goes straight to the
// Decoder.
template <class T>
platform::Result<T> SaveCodec::FromDocument(const NrbfDocument& document) {
  return Guarded<T>(document);
}

// The class to read is known only from the root record, so this parses the document first and does
// not try the direct reader.
platform::Result<SaveRecord> SaveCodec::ReadAny(std::span<const uint8_t> stream, const NrbfLimits& limits) {
  platform::Result<NrbfDocument> parsed = NrbfReader::Read(stream, limits);
  if (!parsed) return platform::Failure{parsed.Error()};
  const NrbfDocument& doc = parsed.Value();
  const NrbfValue root = doc.Root();
  // `index` refers to the objects table only when the kind is Object, so the kind is tested before
  // the lookup. The view points into `doc`, which lives until the function returns.
  const std::string_view name =
      root.kind == NrbfValueKind::Object ? std::string_view(doc.ClassOf(doc.objects[root.index]).name) : std::string_view();
  // Rewraps the result for one record type as a result for the variant, moving the record so that
  // its lists are not copied.
  auto as = [](auto result) -> platform::Result<SaveRecord> {
    if (!result) return platform::Failure{result.Error()};
    return SaveRecord(std::move(result).Value());
  };
  if (name == ClassName<SaveDataPlayer>()) return as(Guarded<SaveDataPlayer>(doc));
  if (name == ClassName<SaveDataUI>()) return as(Guarded<SaveDataUI>(doc));
  if (name == ClassName<SaveDataCollection>()) return as(Guarded<SaveDataCollection>(doc));
  if (name == ClassName<ZonesData>()) return as(Guarded<ZonesData>(doc));
  // Reached by a root that is not an object as well as by an object of some other class; Describe
  // tells them apart in the message.
  return StreamFailure("the root record is " + doc.Describe(root) + ", not a save record", doc.OffsetOf(root));
}

// The template bodies are in this file, so other files can link only to the instantiations listed
// from here on. A new record type needs a line in each group, a Write overload and a branch in
// ReadAny.
template bool SaveCodec::WriteTo<SaveDataPlayer>(const SaveDataPlayer&, const std::function<bool(std::string_view)>&, std::string_view, size_t);
template bool SaveCodec::WriteTo<SaveDataUI>(const SaveDataUI&, const std::function<bool(std::string_view)>&, std::string_view, size_t);
template bool SaveCodec::WriteTo<SaveDataCollection>(const SaveDataCollection&, const std::function<bool(std::string_view)>&,
                                                     std::string_view, size_t);
template bool SaveCodec::WriteTo<ZonesData>(const ZonesData&, const std::function<bool(std::string_view)>&, std::string_view, size_t);
template bool SaveCodec::WriteTo<SaveDataPlayer>(const SaveDataPlayer&, const MadeLists&,
                                                 const std::function<bool(std::string_view)>&, std::string_view, size_t);
template bool SaveCodec::WriteTo<SaveDataUI>(const SaveDataUI&, const MadeLists&, const std::function<bool(std::string_view)>&,
                                             std::string_view, size_t);
template bool SaveCodec::WriteTo<SaveDataCollection>(const SaveDataCollection&, const MadeLists&,
                                                     const std::function<bool(std::string_view)>&, std::string_view, size_t);
template bool SaveCodec::WriteTo<ZonesData>(const ZonesData&, const MadeLists&, const std::function<bool(std::string_view)>&,
                                            std::string_view, size_t);
template platform::Result<SaveDataPlayer> SaveCodec::Read<SaveDataPlayer>(std::span<const uint8_t>, const NrbfLimits&);
template platform::Result<SaveDataUI> SaveCodec::Read<SaveDataUI>(std::span<const uint8_t>, const NrbfLimits&);
template platform::Result<SaveDataCollection> SaveCodec::Read<SaveDataCollection>(std::span<const uint8_t>, const NrbfLimits&);
template platform::Result<ZonesData> SaveCodec::Read<ZonesData>(std::span<const uint8_t>, const NrbfLimits&);
template platform::Result<SaveDataPlayer> SaveCodec::FromDocument<SaveDataPlayer>(const NrbfDocument&);
template platform::Result<SaveDataUI> SaveCodec::FromDocument<SaveDataUI>(const NrbfDocument&);
template platform::Result<SaveDataCollection> SaveCodec::FromDocument<SaveDataCollection>(const NrbfDocument&);
template platform::Result<ZonesData> SaveCodec::FromDocument<ZonesData>(const NrbfDocument&);
