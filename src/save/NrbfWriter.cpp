#include "save/NrbfWriter.h"

#include <cassert>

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

void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
  // One append: a large grass file is mostly these records.
  char record[9] = {char(NrbfRecordType::ClassWithId)};
  std::memcpy(record + 1, &id, 4);
  std::memcpy(record + 5, &metadataId, 4);
  out_.append(record, sizeof record);
}

void NrbfWriter::BinaryArray(int32_t id, NrbfArrayShape shape, std::span<const int32_t> lengths,
                             const Member& element, std::span<const int32_t> lowerBounds) {
  Byte(uint8_t(NrbfRecordType::BinaryArray));
  Int32(id);
  Byte(uint8_t(shape));
  Int32(static_cast<int32_t>(lengths.size()));
  for (int32_t n : lengths) Int32(n);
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
  do {
    uint8_t b = n & 0x7f;
    n >>= 7;
    if (n) b |= 0x80;
    Byte(b);
  } while (n);
  out_.append(text);
}
