/*
 * Tests the binary save reader on streams built record by record with NrbfWriter and on the stored
 * samples. Two builders write unusual but legal streams, which go through SaveCodec so that the
 * decoded lists can be compared with the numbers put in. A table of broken streams goes straight
 * to NrbfReader, and each must fail with a fitting message and a byte position. The remaining
 * tests bound nesting, memory and sizes, then cut and alter the samples byte by byte.
 */
#include "save/NrbfReader.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/BitCast.h"
#include "save/NrbfWriter.h"
#include "save/SaveCodec.h"
#include "save/SaveSamples.h"

using namespace save_test;
using Rt = NrbfRecordType;
using Bt = NrbfBinaryType;
using Pt = NrbfPrimitiveType;
using M = NrbfWriter::Member;

namespace {

const std::string kIntList = "System.Collections.Generic.List`1[[System.Int32, mscorlib]]";
// The element's assembly is given as "Other", so the reader must recognise a list without relying
// on a particular assembly name.
std::string ListOf(const std::string& type) { return "System.Collections.Generic.List`1[[" + type + ", Other]]"; }

// A value whose type no class or array record has declared must carry its own: first the
// typed-primitive record with the type code, then the four bytes. Where the type is declared, the
// number is written bare with w.Int32.
void Int32Value(NrbfWriter& w, int32_t v) {
  w.MemberPrimitiveTyped(Pt::Int32);
  w.Int32(v);
}

// A collection written with the record choices a standard writer does not make, but the
// format allows: no member types, references to records further on, a BinaryArray of
// primitives, boxed elements in an object array, null runs in the unused capacity,
// full class records instead of ClassWithId and the other way round.
std::string OddCollection() {
  NrbfWriter w;
  // The argument is the root object's id, so the record written with id 1 is the one that gets
  // decoded.
  w.Header(1);
  w.Library(7, "SomeOtherLibrary, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");
  // Members given by name alone fit ClassWithMembers, which stores no types. The reader has to
  // learn what each member is from the record that follows.
  const M root[] = {{"addedListItems"}, {"takedMoneyListItems"}, {"newListItems"}};
  w.ClassRecord(Rt::ClassWithMembers, 1, "SaveDataCollection", root, 7);
  // Lists 20 to 22 are defined further on, so these references can be resolved only after later
  // records have been read.
  w.MemberReference(20);
  w.MemberReference(21);
  w.MemberReference(22);
  const int32_t six[] = {6};
  w.BinaryArray(30, NrbfArrayShape::Single, six, {{}, Bt::Primitive, Pt::Int32});
  // The array holds six numbers but its list says _size 3, so only 5, 6 and 7 may come out; the
  // zeros are spare capacity.
  for (int32_t v : {5, 6, 7, 0, 0, 0}) w.Int32(v);
  // Ten elements in three records: one boxed 42, a run of 4 nulls and a run of 5. The counts must
  // add up to the declared length.
  w.ArraySingleObject(31, 10);
  Int32Value(w, 42);
  w.ObjectNullMultiple256(4);
  w.ObjectNullMultiple(5);
  const M list[] = {{"_items"}, {"_size"}, {"_version"}};
  w.ClassRecord(Rt::SystemClassWithMembers, 20, kIntList, list);
  w.MemberReference(30);
  // The list's _size, followed by a _version of 99 that has no effect on the decoded list.
  Int32Value(w, 3);
  Int32Value(w, 99);
  // Object 21 takes its member layout from object 20, which has no types, so its numbers still
  // need their own type codes.
  w.ClassWithId(21, 20);
  w.MemberReference(31);
  Int32Value(w, 1);
  Int32Value(w, 0);
  // This time the member types are declared, so _size and _version below are bare numbers. A type
  // code before them would be read as part of the value.
  const M typedList[] = {{"_items", Bt::PrimitiveArray, Pt::Int32}, {"_size", Bt::Primitive, Pt::Int32}, {"_version", Bt::Primitive, Pt::Int32}};
  w.ClassRecord(Rt::SystemClassWithMembersAndTypes, 22, kIntList, typedList);
  w.MemberReference(32);
  w.Int32(2);
  w.Int32(5);
  w.ArraySinglePrimitive(32, 2, Pt::Int32);
  w.Int32(8);
  w.Int32(9);
  w.MessageEnd();
  return w.Take();
}

TEST(NrbfReader, AcceptsEveryRecordChoiceTheFormatAllowsForLists) {
  platform::Result<SaveDataCollection> r = SaveCodec::Read<SaveDataCollection>(Bytes(OddCollection()));
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r.Value().addedListItems, (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(r.Value().takedMoneyListItems, (std::vector<int32_t>{42}));
  EXPECT_EQ(r.Value().newListItems, (std::vector<int32_t>{8, 9}));
}

// Writes one vector inline. A ClassWithMembers record leaves the types out, so each float is then
// preceded by its type code; with the typed record the floats are bare. Library 3 must already
// have been written.
void Vector3Class(NrbfWriter& w, Rt type, int32_t id, float x, float y, float z) {
  const M typed[] = {{"x", Bt::Primitive, Pt::Single}, {"y", Bt::Primitive, Pt::Single}, {"z", Bt::Primitive, Pt::Single}};
  w.ClassRecord(type, id, "SerializableTypes.SVector3", typed, 3);
  for (float f : {x, y, z}) {
    if (type == Rt::ClassWithMembers) w.MemberPrimitiveTyped(Pt::Single);
    w.Single(f);
  }
}

// A grass record with one element per list, every struct list stored another legal way.
std::string OddZones() {
  NrbfWriter w;
  w.Header(1);
  w.Library(3, "Other");
  // The values after the class record must follow this order, in which both counts stand between
  // the first five lists and the second five.
  const char* names[] = {"levelBuildIndex", "positions", "colors", "indicies", "normals", "length", "number",
                         "number2", "positions2", "colors2", "indicies2", "normals2", "length2"};
  std::vector<M> root;
  for (const char* n : names) root.push_back({n});
  w.ClassRecord(Rt::ClassWithMembers, 1, "ZonesData", root, 3);
  Int32Value(w, 6);
  // Lists 10 to 14 fill positions to length, then come number and number2, and lists 15 to 19 fill
  // the second set.
  for (int32_t id = 10; id <= 14; ++id) w.MemberReference(id);
  Int32Value(w, 1);
  Int32Value(w, 1);
  for (int32_t id = 15; id <= 19; ++id) w.MemberReference(id);

  const M list[] = {{"_items"}, {"_size"}, {"_version"}};
  // Writes a list record whose _items refers to the array with id `items`, or is null when that is
  // 0. As the members are untyped, both numbers carry their type codes.
  auto listRecord = [&](int32_t id, const std::string& type, int32_t items, int32_t size) {
    w.ClassRecord(Rt::SystemClassWithMembers, id, type, list);
    if (items) w.MemberReference(items);
    else w.ObjectNull();
    Int32Value(w, size);
    Int32Value(w, 0);
  };
  listRecord(10, ListOf("SerializableTypes.SVector3"), 30, 1);
  listRecord(11, ListOf("SerializableTypes.SColor"), 31, 1);
  listRecord(12, kIntList, 32, 2);
  listRecord(13, ListOf("SerializableTypes.SVector3"), 33, 1);
  listRecord(14, ListOf("SerializableTypes.SVector2"), 34, 1);
  listRecord(15, ListOf("SerializableTypes.SVector3"), 30, 1);  // shares positions' array
  listRecord(16, ListOf("SerializableTypes.SColor"), 0, 0);      // no array at all
  listRecord(17, kIntList, 36, 1);
  listRecord(18, ListOf("SerializableTypes.SVector3"), 37, 1);
  listRecord(19, ListOf("SerializableTypes.SVector2"), 38, 1);

  // positions: an object array, the element inline with a negative id, nulls after.
  w.ArraySingleObject(30, 3);
  // Inline objects take negative ids here. Such an id can still be named as class metadata by a
  // later ClassWithId, as -101 and -102 are, but a member reference accepts positive ids only.
  Vector3Class(w, Rt::ClassWithMembersAndTypes, -100, 1, 2, 3);
  // One vector and two nulls make up the three declared elements, and the list's size of 1 leaves
  // the nulls unread.
  w.ObjectNullMultiple256(2);
  // colors: a typed BinaryArray whose element is a reference to a record further on.
  const int32_t one[] = {1}, two[] = {2};
  // The array names its element class and library itself, although the element is only a reference
  // to object 200, the last object written.
  w.BinaryArray(31, NrbfArrayShape::Single, one, {{}, Bt::Class, Pt::None, "SerializableTypes.SColor", 3});
  w.MemberReference(200);
  // indicies: a BinaryArray of Int32.
  w.BinaryArray(32, NrbfArrayShape::Single, two, {{}, Bt::Primitive, Pt::Int32});
  w.Int32(11);
  w.Int32(12);
  // normals: an object-typed BinaryArray holding an untyped class record.
  w.BinaryArray(33, NrbfArrayShape::Single, two, {{}, Bt::Object});
  // The y of negative zero is there to show that the sign bit survives, which the test checks on
  // the raw bits.
  Vector3Class(w, Rt::ClassWithMembers, -101, 0, -0.0f, 1);
  w.ObjectNull();
  // length: an object array with a full class record.
  w.ArraySingleObject(34, 1);
  const M v2[] = {{"x", Bt::Primitive, Pt::Single}, {"y", Bt::Primitive, Pt::Single}};
  w.ClassRecord(Rt::ClassWithMembersAndTypes, -102, "SerializableTypes.SVector2", v2, 3);
  w.Single(0.5f);
  w.Single(4);
  // indicies2: boxed Int32 in an object array.
  w.ArraySingleObject(36, 1);
  Int32Value(w, 13);
  // normals2: an offset array whose element reuses normals' untyped class.
  const int32_t zero[] = {0};
  // A single-dimension array that also states its lower bound, here 0, so it must read like an
  // ordinary array of one element.
  w.BinaryArray(37, NrbfArrayShape::SingleOffset, one, {{}, Bt::Object}, zero);
  // Object -101 was written without member types, so each float of the object reusing its class
  // needs a type code.
  w.ClassWithId(-103, -101);
  for (float f : {7.0f, 8.0f, 9.0f}) {
    w.MemberPrimitiveTyped(Pt::Single);
    w.Single(f);
  }
  // length2: reuses length's typed class.
  w.ArraySingleObject(38, 1);
  // Object -102 declared its member types, so here the two floats follow bare, unlike in normals2
  // above.
  w.ClassWithId(-104, -102);
  w.Single(-1);
  w.Single(-2);
  // The colour the colours array referred to.
  const M color[] = {{"r", Bt::Primitive, Pt::Single}, {"g", Bt::Primitive, Pt::Single}, {"b", Bt::Primitive, Pt::Single}, {"a", Bt::Primitive, Pt::Single}};
  // Defines the object that the colours array referred to before it existed; without this record
  // the reference to 200 would be undefined.
  w.ClassRecord(Rt::ClassWithMembersAndTypes, 200, "SerializableTypes.SColor", color, 3);
  for (float f : {0.1f, 0.2f, 0.3f, 1.0f}) w.Single(f);
  w.MessageEnd();
  return w.Take();
}

TEST(NrbfReader, AcceptsEveryRecordChoiceTheFormatAllowsForStructLists) {
  platform::Result<ZonesData> r = SaveCodec::Read<ZonesData>(Bytes(OddZones()));
  ASSERT_TRUE(r) << r.Error();
  const ZonesData& z = r.Value();
  EXPECT_EQ(z.levelBuildIndex, 6);
  ASSERT_EQ(z.positions.size(), 1u);
  EXPECT_EQ(z.positions[0].z, 3);
  ASSERT_EQ(z.colors.size(), 1u);
  EXPECT_EQ(z.colors[0].g, 0.2f);
  EXPECT_EQ(z.indicies, (std::vector<int32_t>{11, 12}));
  ASSERT_EQ(z.normals.size(), 1u);
  // Compared as bits because -0.0f == 0.0f, so an ordinary comparison would miss a lost sign.
  EXPECT_EQ(platform::BitCast<uint32_t>(z.normals[0].y), 0x80000000u);
  ASSERT_EQ(z.length.size(), 1u);
  EXPECT_EQ(z.length[0].x, 0.5f);
  ASSERT_EQ(z.positions2.size(), 1u);
  // Both position lists point at array 30, so the x of 1 must turn up here as well: reading one
  // list must not use the array up.
  EXPECT_EQ(z.positions2[0].x, 1);
  // A null _items with size 0 is an empty list, not an error.
  EXPECT_TRUE(z.colors2.empty());
  EXPECT_EQ(z.indicies2, (std::vector<int32_t>{13}));
  ASSERT_EQ(z.normals2.size(), 1u);
  EXPECT_EQ(z.normals2[0].z, 9);
  ASSERT_EQ(z.length2.size(), 1u);
  EXPECT_EQ(z.length2[0].y, -2);
}

// Streams that break the format. Each must fail with a message saying what is wrong.
struct BadStream {
  const char* what;
  std::function<void(NrbfWriter&)> build;
  // Only a part of the expected error, searched for inside the full text.
  const char* message;
};

// The defaults match what Start writes: root id 1 and library 2. Cases pass another id or library
// to break exactly that link, as with root 5 or library 9.
void PlayerRoot(NrbfWriter& w, int32_t id = 1, int32_t library = 2) {
  const M members[] = {{"levelCharacter", Bt::Primitive, Pt::Int32}, {"findKey", Bt::Primitive, Pt::Boolean}};
  w.ClassRecord(Rt::ClassWithMembersAndTypes, id, "SaveDataPlayer", members, library);
  w.Int32(3);
  w.Bool(true);
}

void Start(NrbfWriter& w) {
  w.Header(1);
  w.Library(2, "Lib");
}

TEST(NrbfReader, RejectsStreamsThatBreakTheFormat) {
  // Most entries keep the rest of the stream well formed, so that the named fault is the one
  // reported. The numbers in the messages follow from the input: 0x0fffffff Int64 values need
  // 268435455 * 8 = 2147483640 bytes, while only the message end byte is left; and one null in an
  // array of three leaves 2 elements, too few for a run of 3.
  const BadStream cases[] = {
      {"empty", [](NrbfWriter&) {}, "empty stream"},
      {"not a header", [](NrbfWriter& w) { w.MessageEnd(); }, "not a serialization header"},
      {"version 2", [](NrbfWriter& w) { w.Byte(0); w.Int32(1); w.Int32(-1); w.Int32(2); w.Int32(0); }, "format version 2.0"},
      {"no message end", [](NrbfWriter& w) { Start(w); PlayerRoot(w); }, "without a message end"},
      {"bytes after the end", [](NrbfWriter& w) { Start(w); PlayerRoot(w); w.MessageEnd(); w.Byte(0); }, "1 bytes follow the message end"},
      {"root not defined", [](NrbfWriter& w) { Start(w); PlayerRoot(w, 5); w.MessageEnd(); }, "root object id 1 is not defined"},
      {"duplicate id", [](NrbfWriter& w) { Start(w); PlayerRoot(w); w.ArraySinglePrimitive(1, 0, Pt::Int32); w.MessageEnd(); }, "object id 1 is defined twice"},
      {"duplicate library", [](NrbfWriter& w) { Start(w); w.Library(2, "Again"); w.MessageEnd(); }, "library id 2 is defined twice"},
      {"undefined library", [](NrbfWriter& w) { Start(w); PlayerRoot(w, 1, 9); w.MessageEnd(); }, "names library 9, which no earlier record defines"},
      {"undefined reference", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 1); w.MemberReference(44); w.MessageEnd(); }, "reference to object id 44, which the stream does not define"},
      {"reference to a negative id", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 1); w.MemberReference(-3); w.MessageEnd(); }, "only positive ids"},
      {"unknown class metadata", [](NrbfWriter& w) { Start(w); w.ClassWithId(1, 77); w.MessageEnd(); }, "class metadata of object 77"},
      {"null run too long", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 3); w.ObjectNull(); w.ObjectNullMultiple256(3); w.MessageEnd(); }, "a run of 3 nulls overflows the 2 elements left"},
      {"null run as a member", [](NrbfWriter& w) {
         Start(w);
         const M m[] = {{"a", Bt::Object}};
         w.ClassRecord(Rt::ClassWithMembersAndTypes, 1, "C", m, 2);
         // The member is declared as an object, so a single null would be legal here, but a run
         // record counts array elements and has no meaning for a member, even with a count of 1.
         w.ObjectNullMultiple256(1);
         w.MessageEnd();
       }, "ObjectNullMultiple256 record outside an array"},
      {"zero-length null run", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 3); w.ObjectNullMultiple(0); w.MessageEnd(); }, "a run of zero nulls"},
      {"huge primitive array", [](NrbfWriter& w) { Start(w); w.ArraySinglePrimitive(1, 0x0fffffff, Pt::Int64); w.MessageEnd(); }, "needs 2147483640 bytes, the stream has 1 left"},
      {"array over the element limit", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 0x7fffffff); w.MessageEnd(); }, "the array length 2147483647 is over the limit"},
      {"negative array length", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, -1); w.MessageEnd(); }, "the array length is negative"},
      {"rectangular array too big", [](NrbfWriter& w) {
         Start(w);
         // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the total has to be checked
         // without overflowing.
         const int32_t lengths[] = {65536, 65536};
         w.BinaryArray(1, NrbfArrayShape::Rectangular, lengths, {{}, Bt::Object});
         w.MessageEnd();
       }, "array of more than"},
      {"huge member count", [](NrbfWriter& w) { Start(w); w.Byte(5); w.Int32(1); w.String("C"); w.Int32(1000000); w.MessageEnd(); }, "the member count 1000000 is over the limit"},
      {"member count past the end", [](NrbfWriter& w) { Start(w); w.Byte(5); w.Int32(1); w.String("C"); w.Int32(100); w.MessageEnd(); }, "member count 100 is more than the stream holds"},
      {"huge string", [](NrbfWriter& w) { Start(w); w.Byte(6); w.Int32(1); w.Raw("\xff\xff\xff\xff\x07", 5); }, "a string of 2147483647 bytes is over the limit"},
      {"six-byte string length", [](NrbfWriter& w) { Start(w); w.Byte(6); w.Int32(1); w.Raw("\xff\xff\xff\xff\x7f", 5); }, "not a valid 7-bit encoded length"},
      {"bad binary type", [](NrbfWriter& w) { Start(w); w.Byte(5); w.Int32(1); w.String("C"); w.Int32(1); w.String("a"); w.Byte(9); w.MessageEnd(); }, "member \"a\" has unknown binary type 9"},
      {"bad primitive type", [](NrbfWriter& w) { Start(w); w.ArraySinglePrimitive(1, 1, Pt(18)); w.MessageEnd(); }, "primitive type code 18"},
      {"object id 0", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(0, 0); w.MessageEnd(); }, "object id 0"},
      {"record where a value belongs", [](NrbfWriter& w) { Start(w); w.ArraySingleObject(1, 1); w.MessageEnd(); w.MessageEnd(); }, "MessageEnd record where a value was expected"},
      {"member reference at top level", [](NrbfWriter& w) { Start(w); w.MemberReference(1); w.MessageEnd(); }, "MemberReference record where an object record was expected"},
      {"decimal", [](NrbfWriter& w) { Start(w); w.ArraySinglePrimitive(1, 1, Pt::Decimal); w.String("1.5"); w.MessageEnd(); }, "is a Decimal"},
      {"bad UTF-8 char", [](NrbfWriter& w) { Start(w); w.ArraySinglePrimitive(1, 1, Pt::Char); w.Byte(0xc0); w.Byte(0x80); w.MessageEnd(); }, "is not a UTF-8 character"},
  };
  for (const BadStream& c : cases) {
    SCOPED_TRACE(c.what);
    NrbfWriter w;
    c.build(w);
    // Read as a bare document, not through SaveCodec, so the error comes from the format and not
    // from a record type that does not match.
    platform::Result<NrbfDocument> r = NrbfReader::Read(Bytes(w.Bytes()));
    ASSERT_FALSE(r);
    EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    EXPECT_NE(r.Error().find("(at byte "), std::string::npos) << r.Error();
  }
}

TEST(NrbfReader, NestingIsBounded) {
  NrbfWriter w;
  Start(w);
  // Each array's single element is the next array, so the 200 records nest 200 deep, and the null
  // closes the innermost. The reader must give up at its depth limit of 64.
  for (int i = 0; i < 200; ++i) w.ArraySingleObject(i + 1, 1);
  w.ObjectNull();
  w.MessageEnd();
  platform::Result<NrbfDocument> r = NrbfReader::Read(Bytes(w.Bytes()));
  ASSERT_FALSE(r);
  EXPECT_NE(r.Error().find("nested more than 64 deep"), std::string::npos) << r.Error();
}

TEST(NrbfReader, NullRunsDoNotCostMemory) {
  // A few bytes claiming a quarter-billion elements: accepted, and kept as one run.
  NrbfWriter w;
  Start(w);
  w.ArraySingleObject(1, 1 << 28);
  // The run covers exactly the 2^28 elements declared. The count keeps the full length, while the
  // element list holds one entry for the whole run.
  w.ObjectNullMultiple(1 << 28);
  w.MessageEnd();
  platform::Result<NrbfDocument> r = NrbfReader::Read(Bytes(w.Bytes()));
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r.Value().arrays[0].count, 1u << 28);
  EXPECT_EQ(r.Value().arrays[0].elements.size(), 1u);
}

TEST(NrbfReader, LimitsApply) {
  const std::string collection = SampleBytes("collection");
  NrbfLimits limits;
  limits.maxArrayElements = 4;  // the first list's array holds 8
  platform::Result<NrbfDocument> r = NrbfReader::Read(Bytes(collection), limits);
  ASSERT_FALSE(r);
  EXPECT_NE(r.Error().find("over the limit of 4"), std::string::npos) << r.Error();
  // Back to the defaults, so that each check has a single limit lowered and a failure can be put
  // down to it.
  limits = {};
  limits.maxStreamBytes = 100;
  ASSERT_FALSE(NrbfReader::Read(Bytes(collection), limits));
  limits = {};
  limits.maxDocumentBytes = 2000;  // what the grass sample needs to be held is more
  r = NrbfReader::Read(Bytes(SampleBytes("zones")), limits);
  ASSERT_FALSE(r);
  EXPECT_NE(r.Error().find("needs more than the limit of 2000 bytes"), std::string::npos) << r.Error();
}

// Every cut of every sample, and every byte of it changed, reads as an error or as a
// document the typed reader can look at: never a crash or a read past the end (the
// sanitizer build checks the latter).
TEST(NrbfReader, SurvivesEveryTruncationAndByteChangeOfTheSamples) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string good = SampleBytes(name);
    // The full length is left out, so every cut loses at least the last byte and must be refused.
    for (size_t n = 0; n < good.size(); ++n) {
      const std::string cut = good.substr(0, n);
      ASSERT_FALSE(NrbfReader::Read(Bytes(cut))) << "prefix of " << n << " bytes";
    }
    for (size_t i = 0; i < good.size(); ++i) {
      // Adding one wraps from 0xff to 0x00. It often gives a neighbouring record type, id or
      // length, which stays plausible for longer than the fixed values do.
      for (uint8_t v : {uint8_t(0x00), uint8_t(0xff), uint8_t(0x80), uint8_t(good[i] + 1)}) {
        std::string bad = good;
        bad[i] = char(v);
        // A changed byte may still leave a valid stream, for example with another number in it, so
        // success is accepted. Only a failure is checked, and it must come with a message.
        platform::Result<SaveRecord> r = SaveCodec::ReadAny(Bytes(bad));
        if (!r) {
          EXPECT_FALSE(r.Error().empty());
        }
      }
    }
  }
}

}  // namespace
