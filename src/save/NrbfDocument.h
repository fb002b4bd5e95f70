#pragma once
// A parsed MS-NRBF stream: its classes, objects, arrays and strings in flat tables, the
// object ids, and the root. Primitive data lives in one byte buffer, so a large array of
// small records costs a few table entries per element and no allocation of its own.
// Made by NrbfReader, which guarantees that every reference resolves and every index is
// in range; the save records are read from it by SaveCodec.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "save/NrbfFormat.h"
#include "save/NrbfIdTable.h"
#include "save/NrbfValue.h"

struct NrbfMember {
  std::string name;
  NrbfBinaryType type = NrbfBinaryType::Object;  // Object when the class record gives no types
  NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // Primitive and PrimitiveArray
  std::string typeName;                                   // SystemClass and Class
  int32_t typeLibrary = 0;                                // Class
  uint32_t offset = 0;                                    // within the object's fields

  // Typed primitive members sit in the fields as raw data; every other member is a value
  // record, kept in NrbfDocument::values and indexed from the fields.
  bool IsRaw() const { return type == NrbfBinaryType::Primitive; }
};

struct NrbfClass {
  std::string name;
  int32_t library = 0;  // 0 for system classes
  std::vector<NrbfMember> members;
  uint32_t fieldsSize = 0;
  // Every member raw and of fixed size in the stream: the fields are a copy of the
  // record's value bytes.
  bool flat = false;

  // Index of the first member of that name, or -1.
  int FindMember(std::string_view memberName) const {
    for (size_t i = 0; i < members.size(); ++i) {
      if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
  }
};

struct NrbfObject {
  uint32_t classIndex = 0;
  uint32_t fields = 0;  // offset of its fields in NrbfDocument::data
  uint32_t offset = 0;  // of its record in the stream
};

struct NrbfArray {
  NrbfArrayShape shape = NrbfArrayShape::Single;
  uint32_t rank = 1;
  NrbfBinaryType elementType = NrbfBinaryType::Object;
  NrbfPrimitiveType primitive = NrbfPrimitiveType::None;  // element type of a primitive array
  std::string elementTypeName;                            // SystemClass and Class elements
  uint32_t count = 0;   // elements in all dimensions
  uint32_t offset = 0;  // of its record in the stream
  uint32_t data = 0;    // primitive arrays: offset of count packed elements in NrbfDocument::data
  std::vector<NrbfValue> elements;  // other arrays: count elements, null runs folded

  bool IsPrimitive() const { return primitive != NrbfPrimitiveType::None; }
};

struct NrbfString {
  std::string text;
  uint32_t offset = 0;
};

class NrbfDocument {
 public:
  int32_t rootId = 0;
  std::vector<std::pair<int32_t, std::string>> libraries;
  std::vector<NrbfClass> classes;
  std::vector<NrbfObject> objects;
  std::vector<NrbfArray> arrays;
  std::vector<NrbfString> strings;
  std::vector<NrbfValue> values;  // non-raw members of objects
  std::vector<uint8_t> data;      // raw primitives: object fields, primitive arrays
  NrbfIdTable ids;

  NrbfValue Root() const { return Resolve({NrbfValueKind::Reference, NrbfPrimitiveType::None, static_cast<uint32_t>(rootId)}); }
  // The value a reference names (references always resolve in a document the reader
  // returned); any other value as it is.
  NrbfValue Resolve(NrbfValue value) const {
    if (value.kind != NrbfValueKind::Reference) return value;
    const NrbfValue* target = ids.Find(static_cast<int32_t>(value.index));
    return target ? *target : NrbfValue{};
  }

  const NrbfClass& ClassOf(const NrbfObject& object) const { return classes[object.classIndex]; }
  // Member `i` of an object as a value; raw members come back as Primitive values.
  NrbfValue Member(const NrbfObject& object, size_t i) const {
    const NrbfMember& m = classes[object.classIndex].members[i];
    if (m.IsRaw()) return {NrbfValueKind::Primitive, m.primitive, object.fields + m.offset};
    return values[Load<uint32_t>(object.fields + m.offset)];
  }

  // The raw bytes of a Primitive value, or of element `i` of a primitive array.
  template <class T>
  T Load(uint32_t dataOffset) const {
    T out;
    std::memcpy(&out, data.data() + dataOffset, sizeof(T));
    return out;
  }
  template <class T>
  T Primitive(NrbfValue value) const { return Load<T>(value.index); }
  template <class T>
  T Element(const NrbfArray& array, uint32_t i) const {
    return Load<T>(array.data + i * static_cast<uint32_t>(sizeof(T)));
  }

  // Stream offset of the record that made a String, Object or Array value (0 otherwise).
  uint32_t OffsetOf(NrbfValue value) const;
  // "the object SaveDataUI", "an array", "a null" ... for messages.
  std::string Describe(NrbfValue value) const;
  std::string_view LibraryName(int32_t id) const;
  // A name from the stream made safe for a log line: control and non-ASCII bytes escaped,
  // long names cut.
  static std::string Printable(std::string_view text);
};
