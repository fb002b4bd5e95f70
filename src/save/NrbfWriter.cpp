/*
 * Appends MS-NRBF records field by field to one string buffer, which either holds the whole stream
 * or, after StreamTo, goes to a sink piece by piece. Flush hands the buffered bytes over and
 * empties the buffer, and the sink's first refusal is remembered so that nothing follows it. Long
 * runs of class instances bypass that buffer through a second one, with a Flush first to keep the
 * stream in order. Both buffers pass from one streamed writer to the next through a SpareBuffers
 * object reached by way of the Runtime.
 */
#include "save/NrbfWriter.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Runtime.h"

namespace {

// The buffers of the last streamed writer, for the next one. A writer takes them while
// it streams and gives them back when it ends, so two at once never share one.
struct SpareBuffers {
  std::string out;
  std::unique_ptr<char[]> run;
  // Bytes in `run`. It goes to 0 when `run` is taken, because the size alone decides whether a
  // writer reuses the memory.
  size_t runSize = 0;
};

SpareBuffers& Spare() { return platform::Runtime::Current().Get<SpareBuffers>(); }

}  // namespace

// A writer that was not streamed leaves the spares alone. Otherwise each buffer replaces its spare
// only if it is larger, so when two writers end one after the other the bigger buffer is kept.
NrbfWriter::~NrbfWriter() {
  if (!sink_) return;
  SpareBuffers& spare = Spare();
  if (out_.capacity() > spare.out.capacity()) {
    out_.clear();
    spare.out = std::move(out_);
  }
  if (runSize_ > spare.runSize) {
    spare.run = std::move(run_);
    spare.runSize = runSize_;
  }
}

void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
  Byte(uint8_t(NrbfRecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(headerId);
  Int32(1);  // major version
  Int32(0);  // minor version
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
  Byte(uint8_t(NrbfRecordType::BinaryLibrary));
  Int32(id);
  String(name);
}

void NrbfWriter::ClassRecord(NrbfRecordType type, int32_t id, std::string_view className,
                             std::span<const Member> members, int32_t library) {
  assert(type == NrbfRecordType::ClassWithMembersAndTypes || type == NrbfRecordType::SystemClassWithMembersAndTypes ||
         type == NrbfRecordType::ClassWithMembers || type == NrbfRecordType::SystemClassWithMembers);
  const bool typed =
      type == NrbfRecordType::ClassWithMembersAndTypes || type == NrbfRecordType::SystemClassWithMembersAndTypes;
  const bool system =
      type == NrbfRecordType::SystemClassWithMembersAndTypes || type == NrbfRecordType::SystemClassWithMembers;
  Byte(uint8_t(type));
  Int32(id);
  String(className);
  Int32(static_cast<int32_t>(members.size()));
  for (const Member& m : members) String(m.name);
  if (typed) {
    // The format wants the type bytes of the whole class together, then the extra information in
    // the same member order, hence two passes. An Int32 member followed by a Class member gives
    // two type bytes, then the primitive's byte, then the class name and library id.
    for (const Member& m : members) Byte(uint8_t(m.type));
    for (const Member& m : members) {
      switch (m.type) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: Byte(uint8_t(m.primitive)); break;
        case NrbfBinaryType::SystemClass: String(m.typeName); break;
        case NrbfBinaryType::Class:
          String(m.typeName);
          Int32(m.typeLibrary);
          break;
        default: break;
      }
    }
  }
  if (!system) Int32(library);
}

// `metadataId` is the id of an earlier record that described the class, so this one carries no
// names or types. The values must follow at once, in that record's member order.
void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
  // One append: a large grass file is mostly these records.
  char record[9] = {char(NrbfRecordType::ClassWithId)};
  std::memcpy(record + 1, &id, 4);
  std::memcpy(record + 5, &metadataId, 4);
  out_.append(record, sizeof record);
}

namespace {

// Fixed-size copies, so that each record is a handful of stores.
template <size_t kStride>
char* FilledRun(char* p, int32_t id, int32_t metadataId, const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i, --id) {
    p[0] = char(NrbfRecordType::ClassWithId);
    std::memcpy(p + 1, &id, 4);
    std::memcpy(p + 5, &metadataId, 4);
    std::memcpy(p + 9, data + i * kStride, kStride);
    p += 9 + kStride;
  }
  return p;
}

// Every byte of the `total` records is written, the padding records' zero values too: the
// memory under `p` need not be cleared first.
void WriteRun(char* p, int32_t firstId, int32_t metadataId, const uint8_t* bytes, size_t filled, size_t total,
              size_t stride) {
  const size_t record = 9 + stride;
  switch (stride) {
    case 8: p = FilledRun<8>(p, firstId, metadataId, bytes, filled); break;
    case 12: p = FilledRun<12>(p, firstId, metadataId, bytes, filled); break;
    case 16: p = FilledRun<16>(p, firstId, metadataId, bytes, filled); break;
    default:
      for (size_t i = 0; i < filled; ++i, p += record) {
        const int32_t id = firstId - int32_t(i);
        p[0] = char(NrbfRecordType::ClassWithId);
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &metadataId, 4);
        std::memcpy(p + 9, bytes + i * stride, stride);
      }
  }
  // `p` already stands past the filled records in each branch above, and the ids carry on from
  // there: with firstId -5 and 3 filled, the first padding record is -8.
  for (size_t i = filled; i < total; ++i, p += record) {
    const int32_t id = firstId - int32_t(i);
    p[0] = char(NrbfRecordType::ClassWithId);
    std::memcpy(p + 1, &id, 4);
    std::memcpy(p + 5, &metadataId, 4);
    std::memset(p + 9, 0, stride);
  }
}

}  // namespace

void NrbfWriter::StreamTo(Sink sink, size_t chunk) {
  // Spares are taken on the first call only; a later call just changes the sink and the chunk
  // size.
  if (!sink_) {
    SpareBuffers& spare = Spare();
    if (out_.capacity() < spare.out.capacity()) {
      // Bytes buffered before streaming began are copied into the larger spare, so they still lead
      // the stream.
      spare.out.assign(out_);
      out_ = std::move(spare.out);
    }
    run_ = std::move(spare.run);
    runSize_ = spare.runSize;
    spare.runSize = 0;
  }
  sink_ = std::move(sink);
  chunk_ = chunk;
  // The size is checked between records, so the buffer can pass `chunk` before it is sent. The
  // extra quarter covers a short run, which is under an eighth of a chunk, without growing the
  // string.
  out_.reserve(chunk + chunk / 4);
}

bool NrbfWriter::Flush() {
  if (sink_ && !failed_ && !out_.empty()) failed_ = !sink_(out_);
  // Cleared after a failure too, so that an abandoned stream does not pile up in memory. Without a
  // sink this would discard the stream, which is why MaybeFlush tests for one first.
  out_.clear();
  return !failed_;
}

void NrbfWriter::ClassWithIdRun(int32_t firstId, int32_t metadataId, const void* data, size_t filled, size_t total,
                                size_t stride) {
  assert(filled <= total);
  const size_t record = 9 + stride;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A short run joins the buffer, so that a small file is still one write.
  if (!sink_ || total * record < chunk_ / 8) {
    const size_t start = out_.size();
    out_.resize(start + total * record);
    WriteRun(out_.data() + start, firstId, metadataId, bytes, filled, total, stride);
    MaybeFlush();
    return;
  }
  // Streamed, a long run goes out in pieces of about a chunk each, made in a buffer of
  // their own and sent from there: neither copied into the stream's buffer nor cleared
  // before they are written.
  Flush();
  // With 12-byte values a record is 21 bytes, so a chunk of 1048576 gives 49932 records to a
  // batch. The floor of 1 keeps the loop moving when one record is larger than the chunk.
  const size_t batch = std::max<size_t>(1, chunk_ / record);
  const size_t need = std::min(batch, total) * record;
  if (runSize_ < need) {
    // Left uninitialised on purpose (the web build's library has no make_unique_for_overwrite).
    run_.reset(new char[need]);
    runSize_ = need;
  }
  for (size_t from = 0; from < total && !failed_; from += batch) {
    const size_t n = std::min(batch, total - from);
    // The test comes first because `filled - from` is unsigned and would wrap once the values are
    // used up. With 60000 filled of 65536 and batches of 49932, the second batch has 15604
    // records, 10068 of them with values.
    const size_t withValues = filled > from ? std::min(n, filled - from) : 0;
    WriteRun(run_.get(), firstId - int32_t(from), metadataId, withValues ? bytes + from * stride : nullptr, withValues, n,
             stride);
    failed_ = !sink_(std::string_view(run_.get(), n * record));
  }
}

void NrbfWriter::BinaryArray(int32_t id, NrbfArrayShape shape, std::span<const int32_t> lengths,
                             const Member& element, std::span<const int32_t> lowerBounds) {
  Byte(uint8_t(NrbfRecordType::BinaryArray));
  Int32(id);
  Byte(uint8_t(shape));
  Int32(static_cast<int32_t>(lengths.size()));
  for (int32_t n : lengths) Int32(n);
  // Written whenever given, whatever the shape: the caller passes one bound per dimension for
  // offset shapes and none for the others.
  for (int32_t b : lowerBounds) Int32(b);
  Byte(uint8_t(element.type));
  switch (element.type) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: Byte(uint8_t(element.primitive)); break;
    case NrbfBinaryType::SystemClass: String(element.typeName); break;
    case NrbfBinaryType::Class:
      String(element.typeName);
      Int32(element.typeLibrary);
      break;
    default: break;
  }
}

void NrbfWriter::ArraySinglePrimitive(int32_t id, int32_t length, NrbfPrimitiveType type) {
  Byte(uint8_t(NrbfRecordType::ArraySinglePrimitive));
  Int32(id);
  Int32(length);
  Byte(uint8_t(type));
}

void NrbfWriter::ArraySingleObject(int32_t id, int32_t length) {
  Byte(uint8_t(NrbfRecordType::ArraySingleObject));
  Int32(id);
  Int32(length);
}

void NrbfWriter::MemberReference(int32_t id) {
  Byte(uint8_t(NrbfRecordType::MemberReference));
  Int32(id);
}

void NrbfWriter::MemberPrimitiveTyped(NrbfPrimitiveType type) {
  Byte(uint8_t(NrbfRecordType::MemberPrimitiveTyped));
  Byte(uint8_t(type));
}

void NrbfWriter::ObjectNullMultiple(int32_t count) {
  Byte(uint8_t(NrbfRecordType::ObjectNullMultiple));
  Int32(count);
}

void NrbfWriter::ObjectNullMultiple256(uint8_t count) {
  Byte(uint8_t(NrbfRecordType::ObjectNullMultiple256));
  Byte(count);
}

void NrbfWriter::BinaryObjectString(int32_t id, std::string_view text) {
  Byte(uint8_t(NrbfRecordType::BinaryObjectString));
  Int32(id);
  String(text);
}

void NrbfWriter::String(std::string_view text) {
  uint32_t n = static_cast<uint32_t>(text.size());
  // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
  // 0x02. The test is at the end so that an empty text still writes its zero length byte.
  do {
    uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    Byte(b);
  } while (n);
  out_.append(text);
}
