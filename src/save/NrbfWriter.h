#pragma once
// Emits MS-NRBF records one by one into a byte buffer. It checks nothing about the
// order or numbering of what it is told to write: NrbfRecordWriter lays out save records
// the standard way, and tests use this directly to build streams of other shapes.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "save/NrbfFormat.h"

class NrbfWriter {
 public:
  NrbfWriter() = default;
  NrbfWriter(const NrbfWriter&) = delete;
  NrbfWriter& operator=(const NrbfWriter&) = delete;
  ~NrbfWriter();

  // One member of a class record, or the element type of a BinaryArray.
  struct Member {
    std::string_view name;
    NrbfBinaryType type = NrbfBinaryType::Object;
    NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // Primitive, PrimitiveArray
    std::string_view typeName = {};                         // SystemClass, Class
    int32_t typeLibrary = 0;                                // Class
  };

  void Reserve(size_t bytes) { out_.reserve(bytes); }
  const std::string& Bytes() const { return out_; }
  std::string Take() { return std::move(out_); }

  // From here on, whenever at least `chunk` bytes are buffered (checked between records)
  // they go to `sink` and the buffer is reused, so a stream of any size needs a buffer of
  // about `chunk`; a long ClassWithIdRun goes to the sink in pieces of about `chunk`
  // straight from a buffer of its own. Both buffers are kept for the run's next streamed writer (a
  // save at every pause would otherwise fault in fresh pages each time). Once the sink
  // has failed nothing more is sent.
  using Sink = std::function<bool(std::string_view)>;
  void StreamTo(Sink sink, size_t chunk);
  // Sends what is buffered; false once the sink has failed.
  bool Flush();
  void MaybeFlush() {
    if (sink_ && out_.size() >= chunk_) Flush();
  }

  void Header(int32_t rootId, int32_t headerId = -1);
  void Library(int32_t id, std::string_view name);
  // Any of the four class records: ClassWithMembersAndTypes, SystemClassWithMembersAndTypes,
  // ClassWithMembers, SystemClassWithMembers. Member types are written only by the first
  // two; the library only by the non-system ones. The member values follow.
  void ClassRecord(NrbfRecordType type, int32_t id, std::string_view className, std::span<const Member> members,
                   int32_t library = 0);
  void ClassWithId(int32_t id, int32_t metadataId);
  // `total` ClassWithId records of one class with ids firstId, firstId - 1, ...: the first
  // `filled` take their member values from `data` (`stride` bytes each, as they stand in
  // the stream), the rest are zeros. A large grass file is mostly such a run. When
  // streamed, what is buffered goes to the sink before a long run.
  void ClassWithIdRun(int32_t firstId, int32_t metadataId, const void* data, size_t filled, size_t total, size_t stride);
  // A BinaryArray of one dimension (or `lengths.size()` for rectangular shapes); lower
  // bounds are written for the offset shapes. The elements follow.
  void BinaryArray(int32_t id, NrbfArrayShape shape, std::span<const int32_t> lengths, const Member& element,
                   std::span<const int32_t> lowerBounds = {});
  void ArraySinglePrimitive(int32_t id, int32_t length, NrbfPrimitiveType type);  // raw values follow
  void ArraySingleObject(int32_t id, int32_t length);                             // value records follow
  void MemberReference(int32_t id);
  void MemberPrimitiveTyped(NrbfPrimitiveType type);  // the raw value follows
  void ObjectNull() { Byte(uint8_t(NrbfRecordType::ObjectNull)); }
  void ObjectNullMultiple(int32_t count);
  void ObjectNullMultiple256(uint8_t count);
  void BinaryObjectString(int32_t id, std::string_view text);
  void MessageEnd() { Byte(uint8_t(NrbfRecordType::MessageEnd)); }

  // Raw values, little-endian.
  void Byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Bool(bool v) { Byte(v ? 1 : 0); }
  void Int32(int32_t v) { Raw(&v, 4); }
  void Single(float v) { Raw(&v, 4); }
  void Raw(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
  void Zeros(size_t size) { out_.append(size, '\0'); }
  // LengthPrefixedString: 7-bit encoded byte length, then the bytes.
  void String(std::string_view text);

 private:
  std::string out_;
  std::unique_ptr<char[]> run_;  // streamed runs are made here
  size_t runSize_ = 0;
  Sink sink_;
  size_t chunk_ = 0;
  bool failed_ = false;
};
