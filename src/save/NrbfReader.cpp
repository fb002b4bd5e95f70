/*
 * Parses a serialized stream in one forward pass into the flat tables of an NrbfDocument, then
 * checks that the ids it refers to exist. Read bounds the stream size and turns exceptions into
 * results, while Run reads the header and then top-level records up to the end marker. ReadRecord,
 * ReadValue and the class and array readers call each other for nested records, sharing the
 * cursor, the growing document and a running byte count. References may point forward, so they are
 * collected on the way and checked by Resolve once the id table is sealed.
 */
#include "save/NrbfReader.h"

#include "save/StreamFailure.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Rt = NrbfRecordType;

// Thrown by Parser::Fail and caught in Read, which lets the reading helpers return plain values
// instead of checking a status after each step.
struct Failure {
  std::string message;
  size_t offset;
};


std::string Num(uint64_t n) { return std::to_string(n); }
std::string Name(std::string_view text) { return "\"" + NrbfDocument::Printable(text) + "\""; }

// Good for one stream: Run moves the document out at the end. The bytes and the limits are held by
// view and reference, so both must outlive the parser.
class Parser {
 public:
  Parser(std::span<const uint8_t> in, const NrbfLimits& limits) : in_(in), limits_(limits) {}

  NrbfDocument Run() {
    // Struct records, the bulk of a large save, take 21 to 25 stream bytes each and keep
    // a table entry and their fields: sized once up front rather than regrown. Only
    // address space is taken until it is used.
    doc_.objects.reserve(in_.size() / 21);
    // A stream of 2100 bytes reserves 100 objects and 1575 data bytes. Reservations are not
    // charged, and both vectors can still grow past them.
    doc_.data.reserve(in_.size() * 3 / 4);
    ReadHeader();
    for (;;) {
      if (pos_ >= in_.size()) Fail(pos_, "stream ends without a message end record");
      // Taken before the type byte is consumed, so that messages and the stored record offsets
      // point at the record's first byte.
      const size_t at = pos_;
      const uint8_t type = in_[pos_++];
      if (type == uint8_t(Rt::MessageEnd)) break;
      if (type == uint8_t(Rt::BinaryLibrary)) {
        ReadLibrary(at);
      } else if (IsObjectRecord(type)) {
        ReadRecord(type, at);
      } else {
        Fail(at, std::string(NrbfRecordName(type)) + " record where an object record was expected");
      }
    }
    if (pos_ != in_.size()) Fail(pos_, Num(in_.size() - pos_) + " bytes follow the message end");
    // Has to wait for the last record, because an id may be defined after the reference to it.
    Resolve();
    return std::move(doc_);
  }

 private:
  std::span<const uint8_t> in_;
  const NrbfLimits& limits_;
  size_t pos_ = 0;
  int depth_ = 0;
  NrbfDocument doc_;
  // The keys are the library ids defined so far: a repeated one fails, and a class record must
  // name one of them.
  std::unordered_map<int32_t, uint32_t> libraryIndex_;
  std::unordered_map<int32_t, uint32_t> classById_;  // id of the record that defined a class
  // Zero until the first lookup succeeds; together with lastMetadataClass_ it spares a map lookup
  // for each further object of the same class.
  int32_t lastMetadataId_ = 0;                       // ClassWithId runs name one class
  uint32_t lastMetadataClass_ = 0;
  struct PendingReference {
    int32_t id;
    size_t offset;
  };
  // Each reference with the offset of its record, kept so that Resolve can report where an
  // undefined id was used.
  std::vector<PendingReference> references_;
  size_t charged_ = 0;

  // Counts what the document keeps; nothing a stream holds can make it exceed the limit.
  void Charge(size_t bytes) {
    charged_ += bytes;
    if (charged_ > limits_.maxDocumentBytes) {
      Fail(pos_, "stream needs more than the limit of " + Num(limits_.maxDocumentBytes) + " bytes to hold");
    }
  }

  // Must list the same types as the switch in ReadRecord. Bytes outside the enum fall to the
  // default and are refused by the callers.
  static bool IsObjectRecord(uint8_t type) {
    switch (Rt(type)) {
      case Rt::ClassWithId:
      case Rt::SystemClassWithMembers:
      case Rt::ClassWithMembers:
      case Rt::SystemClassWithMembersAndTypes:
      case Rt::ClassWithMembersAndTypes:
      case Rt::BinaryObjectString:
      case Rt::BinaryArray:
      case Rt::ArraySinglePrimitive:
      case Rt::ArraySingleObject:
      case Rt::ArraySingleString: return true;
      default: return false;
    }
  }

  [[noreturn]] static void Fail(size_t at, std::string message) { throw Failure{std::move(message), at}; }

  // Relies on pos_ not passing the end, or the subtraction would wrap to a huge size. Readers
  // therefore check the bytes left before they advance.
  size_t Left() const { return in_.size() - pos_; }
  void Need(size_t n, std::string_view what) {
    if (Left() < n) Fail(pos_, "stream ends inside " + std::string(what));
  }
  uint8_t U8(std::string_view what) {
    Need(1, what);
    return in_[pos_++];
  }
  int32_t I32(std::string_view what) {
    Need(4, what);
    int32_t v;
    // Copied rather than cast, since fields in the stream have no alignment.
    std::memcpy(&v, in_.data() + pos_, 4);
    pos_ += 4;
    return v;
  }
  // A count that must lie in 0..max.
  uint32_t Count(std::string_view what, uint32_t max) {
    // Remembered before the read so that a failure points at the field itself. The field is
    // signed: four 0xff bytes are -1 and fail as negative, not as a huge count.
    const size_t at = pos_;
    const int32_t n = I32(what);
    if (n < 0) Fail(at, std::string(what) + " is negative (" + std::to_string(n) + ")");
    if (uint32_t(n) > max) Fail(at, std::string(what) + " " + Num(uint32_t(n)) + " is over the limit of " + Num(max));
    return uint32_t(n);
  }
  // Negative ids pass here and are dropped later by Register; only zero is refused.
  int32_t ObjectId() {
    const size_t at = pos_;
    const int32_t id = I32("an object id");
    if (id == 0) Fail(at, "object id 0");
    return id;
  }

  // LengthPrefixedString: a 7-bit encoded length of at most five bytes, then UTF-8.
  std::string Text(std::string_view what) {
    const size_t at = pos_;
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      const uint8_t b = U8(what);
      // The fifth byte is shifted by 28, so only its low three bits fit a non-negative 32-bit
      // length. Refusing anything above 0x07 also refuses a continuation bit there, which ends the
      // loop after five bytes.
      if (i == 4 && b > 0x07) Fail(at, "the length of " + std::string(what) + " is not a valid 7-bit encoded length");
      // The low group comes first: bytes 0xac 0x02 give 0x2c plus 2 shifted by 7, or 44 + 256 =
      // 300.
      length |= uint32_t(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > limits_.maxStringBytes) {
      Fail(at, std::string(what) + " of " + Num(length) + " bytes is over the limit of " + Num(limits_.maxStringBytes));
    }
    // Both the limit and the bytes left are checked before the string is built, so a false length
    // cannot cause a large allocation.
    Need(length, what);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), length);
    pos_ += length;
    return s;
  }

  NrbfPrimitiveType PrimitiveCode(std::string_view what) {
    const size_t at = pos_;
    const uint8_t code = U8(what);
    if (!NrbfIsValuePrimitive(code)) Fail(at, std::string(what) + " has primitive type code " + Num(code) + ", which no value can have");
    // No save record holds one, and a decimal's text would be the only primitive with no
    // fixed size to keep.
    if (NrbfPrimitiveType(code) == NrbfPrimitiveType::Decimal) Fail(at, std::string(what) + " is a Decimal, which save streams do not hold");
    return NrbfPrimitiveType(code);
  }

  // Appends n zeroed bytes and returns their offset. Callers keep the offset and not a pointer,
  // because later growth may move the buffer. The charge comes first, so going over the limit
  // fails before memory is taken.
  uint32_t GrowData(size_t n) {
    Charge(n);
    const size_t old = doc_.data.size();
    // Offsets into the data are 32-bit. Comparing with the room left avoids a sum that could
    // itself overflow.
    if (n > std::numeric_limits<uint32_t>::max() - old) Fail(pos_, "stream holds more data than the reader can keep");
    doc_.data.resize(old + n);
    return uint32_t(old);
  }

  // Only positive ids can be referred to, so only they need a table entry: negative ones
  // (the element records of struct arrays, a million in a large grass file) name nothing.
  // A class record's id is kept by classById_, which also catches its duplicates.
  void Register(int32_t id, NrbfValue value) {
    if (id < 0) return;
    Charge(20);  // its entry, and its slot once the table is sealed
    doc_.ids.Add(id, value);
  }

  void ReadHeader() {
    if (in_.empty()) Fail(0, "empty stream");
    const uint8_t type = U8("the stream header");
    if (type != uint8_t(Rt::SerializedStreamHeader)) {
      Fail(0, "stream starts with " + std::string(NrbfRecordName(type)) + ", not a serialization header");
    }
    doc_.rootId = I32("the stream header");
    I32("the stream header");  // header id: only meaningful for remoting messages
    const size_t versionAt = pos_;
    const int32_t major = I32("the stream header");
    const int32_t minor = I32("the stream header");
    if (major != 1 || minor != 0) {
      Fail(versionAt, "format version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0");
    }
    // Byte 1 is where the root id starts, right after the type byte. A root of zero or below could
    // not be found later, since ObjectId refuses zero and Register drops negative ids.
    if (doc_.rootId <= 0) Fail(1, "root id " + std::to_string(doc_.rootId) + " does not name an object");
  }

  void ReadLibrary(size_t at) {
    const int32_t id = I32("a library record");
    if (id <= 0) Fail(at, "library id " + std::to_string(id) + " is not positive");
    std::string name = Text("a library name");
    Charge(sizeof(std::pair<int32_t, std::string>) + 32 + name.size());
    // The emplace both records the id and detects a repeat. It runs before the append, so the
    // current size is the index the new library will get.
    if (!libraryIndex_.emplace(id, uint32_t(doc_.libraries.size())).second) {
      Fail(at, "library id " + Num(uint32_t(id)) + " is defined twice");
    }
    doc_.libraries.emplace_back(id, std::move(name));
  }

  // Lowers the depth on every way out of ReadRecord, be it one of its many returns or a thrown
  // Failure.
  struct DepthGuard {
    int& depth;
    ~DepthGuard() { --depth; }
  };

  NrbfValue ReadRecord(uint8_t type, size_t at) {
    // The increment yields a reference to depth_ itself, which the guard keeps. Nested records
    // recurse on the call stack, so the limit also bounds stack use: with 64, the record at depth
    // 65 fails.
    DepthGuard guard{++depth_};
    if (depth_ > limits_.maxDepth) Fail(at, "records nested more than " + Num(uint32_t(limits_.maxDepth)) + " deep");
    switch (Rt(type)) {
      case Rt::ClassWithId: return ReadClassWithId(at);
      case Rt::SystemClassWithMembers: return ReadClass(at, false, true);
      case Rt::ClassWithMembers: return ReadClass(at, false, false);
      case Rt::SystemClassWithMembersAndTypes: return ReadClass(at, true, true);
      case Rt::ClassWithMembersAndTypes: return ReadClass(at, true, false);
      case Rt::BinaryObjectString: {
        const int32_t id = ObjectId();
        NrbfValue value{NrbfValueKind::String, NrbfPrimitiveType::None, uint32_t(doc_.strings.size())};
        std::string text = Text("a string");
        Charge(sizeof(NrbfString) + text.size());
        doc_.strings.push_back({std::move(text), uint32_t(at)});
        Register(id, value);
        return value;
      }
      case Rt::BinaryArray: return ReadBinaryArray(at);
      case Rt::ArraySinglePrimitive: {
        // The fields are read in stream order: id, length, then element type. PrimitiveCode has to
        // run before FinishArray, which needs the element size to check the length.
        NrbfArray array;
        const int32_t id = ObjectId();
        array.count = Count("the array length", limits_.maxArrayElements);
        array.elementType = NrbfBinaryType::Primitive;
        array.primitive = PrimitiveCode("the array");
        return FinishArray(id, at, std::move(array));
      }
      case Rt::ArraySingleObject:
      case Rt::ArraySingleString: {
        NrbfArray array;
        const int32_t id = ObjectId();
        array.count = Count("the array length", limits_.maxArrayElements);
        array.elementType = Rt(type) == Rt::ArraySingleObject ? NrbfBinaryType::Object : NrbfBinaryType::String;
        return FinishArray(id, at, std::move(array));
      }
      default: Fail(at, std::string(NrbfRecordName(type)) + " record where an object record was expected");
    }
  }

  // A member value or an array element: a record, or a null run when `inArray`.
  NrbfValue ReadValue(bool inArray) {
    // A library record may stand in front of a value. It is consumed and the loop goes on to the
    // next record, so the caller still gets exactly one value.
    for (;;) {
      const size_t at = pos_;
      const uint8_t type = U8("a value record");
      if (IsObjectRecord(type)) return ReadRecord(type, at);
      switch (Rt(type)) {
        case Rt::BinaryLibrary: ReadLibrary(at); continue;
        case Rt::MemberPrimitiveTyped: {
          const NrbfPrimitiveType primitive = PrimitiveCode("a primitive value");
          // Such a value gets its own bytes at the end of the data, and its index is their offset
          // rather than a table position.
          const uint32_t offset = GrowData(NrbfStorageSize(primitive));
          ReadRaw(primitive, offset, "a primitive value");
          return {NrbfValueKind::Primitive, primitive, offset};
        }
        case Rt::MemberReference: {
          const int32_t id = I32("a reference");
          if (id <= 0) Fail(at, "reference to object id " + std::to_string(id) + ": only positive ids can be referred to");
          Charge(sizeof(PendingReference));
          references_.push_back({id, at});
          // The id itself travels in the index field; NrbfDocument::Resolve looks it up when the
          // value is used.
          return {NrbfValueKind::Reference, NrbfPrimitiveType::None, uint32_t(id)};
        }
        case Rt::ObjectNull: return {};
        case Rt::ObjectNullMultiple256:
        case Rt::ObjectNullMultiple: {
          // An object member is a single slot, so even a run of one is refused there.
          if (!inArray) Fail(at, std::string(NrbfRecordName(type)) + " record outside an array");
          const uint32_t n = Rt(type) == Rt::ObjectNullMultiple256 ? U8("a null run") : Count("a null run", std::numeric_limits<int32_t>::max());
          // A zero run would add an element without moving FinishArray any closer to its count.
          if (n == 0) Fail(at, "a run of zero nulls");
          return {NrbfValueKind::NullRun, NrbfPrimitiveType::None, n};
        }
        default: Fail(at, std::string(NrbfRecordName(type)) + " record where a value was expected");
      }
    }
  }

  // A raw primitive into doc_.data at `offset` (NrbfStorageSize(type) bytes there).
  void ReadRaw(NrbfPrimitiveType type, uint32_t offset, std::string_view what) {
    // The bytes at offset must already exist, as this only overwrites them. A Char is widened to a
    // four-byte code point, so its stored size differs from the one to four bytes it takes in the
    // stream.
    if (type == NrbfPrimitiveType::Char) {
      const uint32_t cp = ReadUtf8Char(what);
      std::memcpy(doc_.data.data() + offset, &cp, 4);
    } else {
      const size_t n = NrbfStorageSize(type);
      Need(n, what);
      std::memcpy(doc_.data.data() + offset, in_.data() + pos_, n);
      pos_ += n;
    }
  }

  uint32_t ReadUtf8Char(std::string_view what) {
    const size_t at = pos_;
    const uint8_t lead = U8(what);
    // The lead byte's top bits give the number of bytes that follow: 110 means one, 1110 two and
    // 11110 three. Anything else above 0x7f, such as a stray continuation byte, gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
    if (extra < 0) Fail(at, std::string(what) + " is not a UTF-8 character");
    // The mask strips the length bits from the lead. For e2 82 ac it is 0x0f, leaving 2; the loop
    // then makes 0x82 and finally 0x20ac.
    uint32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int i = 0; i < extra; ++i) {
      const uint8_t b = U8(what);
      if ((b & 0xc0) != 0x80) Fail(at, std::string(what) + " is not a UTF-8 character");
      cp = (cp << 6) | (b & 0x3f);
    }
    // Smallest code point that needs each number of extra bytes. Longer spellings are refused: c0
    // 80 decodes to 0, below the 0x80 required for two bytes.
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
      Fail(at, std::string(what) + " is not a UTF-8 character");
    }
    return cp;
  }

  // MemberTypeInfo's AdditionalInfos entry for one member, or an array's element type.
  void ReadTypeInfo(NrbfMember& m, std::string_view what) {
    // Types handled by the default have no extra data in the stream. Reading too much or too
    // little here would shift every field that follows.
    switch (m.type) {
      case NrbfBinaryType::Primitive:
      case NrbfBinaryType::PrimitiveArray: m.primitive = PrimitiveCode(what); break;
      case NrbfBinaryType::SystemClass:
        m.typeName = Text("a class name");
        Charge(m.typeName.size());
        break;
      case NrbfBinaryType::Class:
        m.typeName = Text("a class name");
        Charge(m.typeName.size());
        m.typeLibrary = I32("a class type");
        break;
      default: break;
    }
  }

  NrbfBinaryType BinaryTypeCode(std::string_view what) {
    const size_t at = pos_;
    const uint8_t code = U8(what);
    // The known codes run from 0 without gaps, so one comparison with the highest is enough.
    if (code > uint8_t(NrbfBinaryType::PrimitiveArray)) Fail(at, std::string(what) + " has unknown binary type " + Num(code));
    return NrbfBinaryType(code);
  }

  // Reads a class definition, lays out its fields, and then reads the first object of that class,
  // which shares the record and its id. Without types, members keep the default Object type and
  // each is read as a value record.
  NrbfValue ReadClass(size_t at, bool typed, bool system) {
    const int32_t id = ObjectId();
    NrbfClass c;
    c.name = Text("a class name");
    const size_t countAt = pos_;
    const uint32_t n = Count("the member count", limits_.maxMembers);
    // Each member name takes at least its length byte, so a count above the bytes left cannot be
    // met and is refused before the members are allocated.
    if (n > Left()) Fail(countAt, "member count " + Num(n) + " is more than the stream holds");
    Charge(sizeof(NrbfClass) + c.name.size() + 32 + size_t(n) * (sizeof(NrbfMember) + 32));
    c.members.resize(n);
    for (NrbfMember& m : c.members) {
      m.name = Text("a member name");
      Charge(m.name.size());
    }
    if (typed) {
      // Two loops, because the stream lists the type codes of all members first and their
      // additional information after that.
      for (NrbfMember& m : c.members) m.type = BinaryTypeCode("member " + Name(m.name));
      for (NrbfMember& m : c.members) ReadTypeInfo(m, "member " + Name(m.name));
    }
    if (!system) {
      const size_t libraryAt = pos_;
      c.library = I32("a class record");
      if (!libraryIndex_.count(c.library)) {
        Fail(libraryAt, "class " + Name(c.name) + " names library " + std::to_string(c.library) + ", which no earlier record defines");
      }
    }
    uint32_t offset = 0;
    c.flat = true;
    // Fields are packed without padding. Members Int32, String and Boolean get offsets 0, 4 and 8
    // and a size of 9, where the 4 bytes of the String hold an index into the values table.
    for (NrbfMember& m : c.members) {
      m.offset = offset;
      offset += m.IsRaw() ? uint32_t(NrbfStorageSize(m.primitive)) : 4;
      // A Char is raw but varies in length in the stream, so one such member rules out the plain
      // copy. A class without members stays flat with size 0.
      c.flat = c.flat && m.IsRaw() && NrbfIsFixedSizeInStream(m.primitive);
    }
    c.fieldsSize = offset;
    const uint32_t classIndex = uint32_t(doc_.classes.size());
    doc_.classes.push_back(std::move(c));
    // Entered before the object's values are read, so that records nested in them can already name
    // this class.
    if (!classById_.emplace(id, classIndex).second) Fail(at, "object id " + std::to_string(id) + " is defined twice");
    return ReadObjectValues(id, classIndex, at);
  }

  NrbfValue ReadClassWithId(size_t at) {
    const int32_t id = ObjectId();
    const int32_t metadataId = I32("a ClassWithId record");
    // The zero test matters for the first such record: a metadata id of 0 would otherwise match
    // the initial value and select class 0 without a lookup.
    if (metadataId != lastMetadataId_ || lastMetadataId_ == 0) {
      auto it = classById_.find(metadataId);
      if (it == classById_.end()) {
        Fail(at, "ClassWithId record refers to class metadata of object " + std::to_string(metadataId) + ", which no earlier class record defines");
      }
      lastMetadataId_ = metadataId;
      lastMetadataClass_ = it->second;
    }
    return ReadObjectValues(id, lastMetadataClass_, at);
  }

  // Reads one object's fields in one of two ways: a flat class is copied in a single step, any
  // other is read member by member. Either way the object is appended at the index placed in the
  // returned value.
  NrbfValue ReadObjectValues(int32_t id, uint32_t classIndex, size_t at) {
    if (doc_.objects.size() >= std::numeric_limits<uint32_t>::max()) Fail(at, "too many objects");
    const NrbfValue value{NrbfValueKind::Object, NrbfPrimitiveType::None, uint32_t(doc_.objects.size())};
    const uint32_t fieldsSize = doc_.classes[classIndex].fieldsSize;
    Charge(sizeof(NrbfObject));
    if (doc_.classes[classIndex].flat) {
      // The fields are the stream's bytes: appended as they are, without zeroing first.
      if (Left() < fieldsSize) Fail(pos_, "stream ends inside the values of " + Name(doc_.classes[classIndex].name));
      Charge(fieldsSize);
      const uint32_t fields = uint32_t(doc_.data.size());
      // Repeats the 32-bit offset check of GrowData, which this path bypasses.
      if (size_t(fields) + fieldsSize > std::numeric_limits<uint32_t>::max()) Fail(pos_, "stream holds more data than the reader can keep");
      doc_.data.insert(doc_.data.end(), in_.data() + pos_, in_.data() + pos_ + fieldsSize);
      pos_ += fieldsSize;
      doc_.objects.push_back({classIndex, fields, uint32_t(at)});
      Register(id, value);
      return value;
    }
    const uint32_t fields = GrowData(fieldsSize);
    // The object is stored before its members are read. Nested objects then take later indices,
    // and the index computed above stays right.
    doc_.objects.push_back({classIndex, fields, uint32_t(at)});
    Register(id, value);
    const size_t n = doc_.classes[classIndex].members.size();
    for (size_t i = 0; i < n; ++i) {
      // Nested records may add classes, so the member is looked up afresh each time.
      const NrbfMember& m = doc_.classes[classIndex].members[i];
      // Worked out before ReadValue, which may add classes and leave m dangling. Nothing after
      // that call uses m.
      const uint32_t slot = fields + m.offset;
      if (m.IsRaw()) {
        // A Char needs at least one byte; ReadUtf8Char checks for the rest as it goes.
        const size_t least = NrbfIsFixedSizeInStream(m.primitive) ? NrbfStorageSize(m.primitive) : 1;
        if (Left() < least) Fail(pos_, "stream ends inside member " + Name(m.name));
        ReadRaw(m.primitive, slot, "a member value");
        continue;
      }
      const NrbfValue member = ReadValue(false);
      Charge(sizeof(NrbfValue));
      // Taken after ReadValue, since nested objects append their own member values first. The data
      // pointer is fetched anew below for the same reason: the buffer may have moved.
      const uint32_t index = uint32_t(doc_.values.size());
      doc_.values.push_back(member);
      std::memcpy(doc_.data.data() + slot, &index, 4);
    }
    return value;
  }

  NrbfValue ReadBinaryArray(size_t at) {
    NrbfArray array;
    const int32_t id = ObjectId();
    const size_t shapeAt = pos_;
    const uint8_t shape = U8("a BinaryArray record");
    if (shape > uint8_t(NrbfArrayShape::RectangularOffset)) Fail(shapeAt, "unknown array shape " + Num(shape));
    array.shape = NrbfArrayShape(shape);
    const size_t rankAt = pos_;
    array.rank = Count("the array rank", limits_.maxRank);
    const bool rectangular = array.shape == NrbfArrayShape::Rectangular || array.shape == NrbfArrayShape::RectangularOffset;
    // Only rectangular arrays may have several dimensions. Single and jagged ones have exactly one
    // length.
    if (array.rank == 0 || (!rectangular && array.rank != 1)) Fail(rankAt, "array rank " + Num(array.rank) + " does not fit its shape");
    uint64_t count = 1;
    for (uint32_t i = 0; i < array.rank; ++i) {
      const size_t lengthAt = pos_;
      // Both factors are at most the element limit, a 32-bit number, so the 64-bit product cannot
      // overflow before it is checked. Lengths 3, 4 and 5 give 60, and a zero length makes the
      // whole array empty.
      count *= Count("an array length", limits_.maxArrayElements);
      if (count > limits_.maxArrayElements) Fail(lengthAt, "array of more than " + Num(limits_.maxArrayElements) + " elements");
    }
    array.count = uint32_t(count);
    // The three shapes with lower bounds have the highest codes. One bound per dimension is read
    // to move past it and is not kept.
    const bool offsets = array.shape >= NrbfArrayShape::SingleOffset;
    if (offsets) {
      for (uint32_t i = 0; i < array.rank; ++i) I32("an array lower bound");
    }
    NrbfMember element;
    element.type = BinaryTypeCode("the array element");
    ReadTypeInfo(element, "the array element");
    array.elementType = element.type;
    array.elementTypeName = std::move(element.typeName);
    // An element of type PrimitiveArray has a primitive code as well, but copying it would make
    // IsPrimitive true, and the nested array records would be read as packed numbers.
    if (element.type == NrbfBinaryType::Primitive) array.primitive = element.primitive;
    return FinishArray(id, at, std::move(array));
  }

  // Reads the elements, then stores and registers the array. Primitive elements are packed in the
  // stream and go to the data buffer; others are value records and go to the array's own list.
  NrbfValue FinishArray(int32_t id, size_t at, NrbfArray array) {
    array.offset = uint32_t(at);
    Charge(sizeof(NrbfArray) + array.elementTypeName.size());
    if (array.IsPrimitive()) {
      const size_t size = NrbfStorageSize(array.primitive);
      // For Char the count is only a lower bound, at one byte per character. 1000 Int32 elements
      // need exactly 4000 bytes. The check comes before GrowData, so the length cannot reserve
      // more than the stream can back.
      const uint64_t streamBytes = NrbfIsFixedSizeInStream(array.primitive) ? uint64_t(array.count) * size : array.count;
      if (streamBytes > Left()) {
        Fail(at, "array of " + Num(array.count) + " " + std::string(NrbfPrimitiveName(array.primitive)) + " needs " +
                     Num(streamBytes) + " bytes, the stream has " + Num(Left()) + " left");
      }
      array.data = GrowData(size_t(array.count) * size);
      if (NrbfIsFixedSizeInStream(array.primitive)) {
        // Skipped for an empty array, whose buffers may have no address to copy from.
        if (streamBytes) std::memcpy(doc_.data.data() + array.data, in_.data() + pos_, size_t(streamBytes));
        pos_ += size_t(streamBytes);
      } else {
        for (uint32_t i = 0; i < array.count; ++i) ReadRaw(array.primitive, array.data + i * uint32_t(size), "an array element");
      }
    } else {
      // Every element takes a byte at least, except inside null runs, which fold.
      array.elements.reserve(std::min<size_t>({array.count, Left(), size_t{1} << 16}));
      uint64_t filled = 0;
      // Counts logical elements, not list entries: for a count of 10, a string, a run of 8 nulls
      // and a string bring filled to 1, 9 and 10 with three entries. Position in the list is
      // therefore not the array index once a run occurs.
      while (filled < array.count) {
        const size_t elementAt = pos_;
        const NrbfValue element = ReadValue(true);
        const uint64_t n = element.kind == NrbfValueKind::NullRun ? element.index : 1;
        // The run must end inside this array. The subtraction cannot wrap, as filled is below the
        // count here.
        if (n > array.count - filled) {
          Fail(elementAt, "a run of " + Num(n) + " nulls overflows the " + Num(array.count - filled) + " elements left in the array");
        }
        filled += n;
        Charge(sizeof(NrbfValue));
        array.elements.push_back(element);
      }
    }
    // Unlike an object, an array takes its index after its contents, because nested arrays have
    // been appended meanwhile. Taking it earlier would name one of those.
    const NrbfValue value{NrbfValueKind::Array, NrbfPrimitiveType::None, uint32_t(doc_.arrays.size())};
    doc_.arrays.push_back(std::move(array));
    Register(id, value);
    return value;
  }

  void Resolve() {
    // Sealing comes first because Find depends on it. A repeated id is reported at the record of
    // its later definition.
    if (auto duplicate = doc_.ids.Seal()) {
      Fail(doc_.OffsetOf(duplicate->second), "object id " + std::to_string(duplicate->first) + " is defined twice");
    }
    for (const PendingReference& r : references_) {
      if (!doc_.ids.Find(r.id)) Fail(r.offset, "reference to object id " + std::to_string(r.id) + ", which the stream does not define");
    }
    if (!doc_.ids.Find(doc_.rootId)) Fail(1, "root object id " + std::to_string(doc_.rootId) + " is not defined");
  }
};

}  // namespace

// The only way in: problems met while parsing come back as a failed result, and a document is
// returned only after Resolve has passed.
platform::Result<NrbfDocument> NrbfReader::Read(std::span<const uint8_t> stream, const NrbfLimits& limits) {
  // Checked before the parser exists, since Run reserves memory in proportion to the stream size.
  if (stream.size() > limits.maxStreamBytes) {
    return StreamFailure("stream of " + Num(stream.size()) + " bytes is over the limit of " + Num(limits.maxStreamBytes), 0);
  }
  try {
    return Parser(stream, limits).Run();
  } catch (const Failure& f) {
    return StreamFailure(f.message, f.offset);
  } catch (const std::bad_alloc&) {
    // Has to be caught ahead of std::exception, its base class, to get its own message. It has no
    // stream position to report.
    return platform::Failure{"out of memory while reading the stream"};
  } catch (const std::exception& e) {
    // Covers the other standard exceptions, such as a container asked for more than its maximum
    // size.
    return platform::Failure{std::string("cannot read the stream: ") + e.what()};
  }
}
