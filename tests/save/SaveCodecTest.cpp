#include "save/SaveCodec.h"

#include <gtest/gtest.h>


#include "platform/core/BitCast.h"
#include "save/NrbfRecordWriter.h"
#include "save/SaveJson.h"
#include "save/SaveSamples.h"

using namespace save_test;
using SerializableTypes::SColor;
using SerializableTypes::SVector2;
using SerializableTypes::SVector3;

namespace {

TEST(SaveCodec, EverySampleReadsAsItsJsonValues) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string bytes = SampleBytes(name);
    platform::Result<SaveRecord> record = SaveCodec::ReadAny(Bytes(bytes));
    ASSERT_TRUE(record) << record.Error();
    EXPECT_TRUE(SameValues(SampleJson(name), ParseJson(SaveJson::Dump(record.Value()))));
  }
}

// The strongest evidence of writing what the standard serializer writes: given the
// samples' values and library name, the writer reproduces their bytes exactly. A list
// whose capacity is not the appending one is noted in the JSON ("NAME__capacity"); the
// record types carry no capacity, so that sample is written through the record writer.
std::string WriteWithNotedCapacities(const SaveDataCollection& c, const FloatJson& json) {
  auto capacity = [&](const char* name) {
    const std::string key = std::string(name) + "__capacity";
    return json.contains(key) ? json.at(key).get<int32_t>() : NrbfRecordWriter::kGrown;
  };
  NrbfRecordWriter w("SaveDataCollection", "GameSaves");
  w.Int32List("addedListItems", c.addedListItems, capacity("addedListItems"));
  w.Int32List("takedMoneyListItems", c.takedMoneyListItems, capacity("takedMoneyListItems"));
  w.Int32List("newListItems", c.newListItems, capacity("newListItems"));
  return w.Finish();
}

TEST(SaveCodec, WriterReproducesEverySampleByteForByte) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string bytes = SampleBytes(name);
    platform::Result<SaveRecord> record = SaveCodec::ReadAny(Bytes(bytes));
    ASSERT_TRUE(record) << record.Error();
    const auto* collection = std::get_if<SaveDataCollection>(&record.Value());
    const std::string written = collection ? WriteWithNotedCapacities(*collection, SampleJson(name))
                                           : SaveCodec::Write(record.Value(), "GameSaves");
    ASSERT_EQ(written.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      ASSERT_EQ(uint8_t(written[i]), uint8_t(bytes[i])) << "first difference at byte " << i;
    }
  }
}

TEST(SaveCodec, ZonesSampleKeepsNegativeZeroAndSubnormals) {
  platform::Result<ZonesData> zones = SaveCodec::Read<ZonesData>(Bytes(SampleBytes("zones")));
  ASSERT_TRUE(zones) << zones.Error();
  const ZonesData& z = zones.Value();
  EXPECT_EQ(platform::BitCast<uint32_t>(z.positions[0].z), 0x80000000u);
  EXPECT_EQ(platform::BitCast<uint32_t>(z.positions[0].x), 0x8000000bu);  // a negative subnormal
  EXPECT_EQ(platform::BitCast<uint32_t>(z.positions2[1].x), 0x80000000u);
  EXPECT_EQ(z.positions.size(), 5u);  // the backing array holds 8
  EXPECT_EQ(z.indicies2, (std::vector<int32_t>{100000, 100003}));
}

ZonesData SomeZones() {
  ZonesData z;
  z.levelBuildIndex = 0;
  for (int i = 0; i < 9; ++i) {
    const float f = float(i);
    z.positions.push_back({f, -f, f * 0.5f});
    z.colors.push_back({0.1f * f, 0.2f, 0.3f, 1});
    z.indicies.push_back(i * 3);
    z.normals.push_back({0, 1, -0.0f});
    z.length.push_back({f, 2 * f});
  }
  z.number = 9;
  z.number2 = 1;
  z.positions2 = {{1e-40f, 3.4e38f, -1}};
  z.colors2 = {{1, 1, 1, 0.5f}};
  z.indicies2 = {7};
  z.normals2 = {{0, 0, 1}};
  z.length2 = {{0.25f, 0.75f}};
  return z;
}

bool SameBits(const ZonesData& a, const ZonesData& b) {
  auto floats = [](const ZonesData& z) {
    std::vector<uint32_t> out;
    auto add = [&](float f) { out.push_back(platform::BitCast<uint32_t>(f)); };
    for (auto* list : {&z.positions, &z.normals, &z.positions2, &z.normals2}) {
      out.push_back(uint32_t(list->size()));
      for (const SVector3& v : *list) add(v.x), add(v.y), add(v.z);
    }
    for (auto* list : {&z.colors, &z.colors2}) {
      out.push_back(uint32_t(list->size()));
      for (const SColor& c : *list) add(c.r), add(c.g), add(c.b), add(c.a);
    }
    for (auto* list : {&z.length, &z.length2}) {
      out.push_back(uint32_t(list->size()));
      for (const SVector2& v : *list) add(v.x), add(v.y);
    }
    return out;
  };
  return a.levelBuildIndex == b.levelBuildIndex && a.number == b.number && a.number2 == b.number2 &&
         a.indicies == b.indicies && a.indicies2 == b.indicies2 && floats(a) == floats(b);
}

TEST(SaveCodec, EachRecordKindRoundTripsThroughItsOwnBytes) {
  const SaveDataPlayer player{7, true};
  const SaveDataUI ui{250, 1, 2, 3, 0, 0, 1};
  const SaveDataCollection collection{{4, 2, 9, 11, 12}, {}, {2}};
  const ZonesData zones = SomeZones();

  for (const SaveRecord& record : {SaveRecord(player), SaveRecord(ui), SaveRecord(collection), SaveRecord(zones)}) {
    SCOPED_TRACE(SaveJson::Kind(record));
    const std::string bytes = SaveCodec::Write(record);
    platform::Result<SaveRecord> back = SaveCodec::ReadAny(Bytes(bytes));
    ASSERT_TRUE(back) << back.Error();
    ASSERT_EQ(back.Value().index(), record.index());
    // Writing what was read gives the same bytes again.
    EXPECT_EQ(SaveCodec::Write(back.Value()), bytes);
    EXPECT_NE(bytes.find("Mowfield, Version=0.0.0.0"), std::string::npos);
  }
  platform::Result<ZonesData> z = SaveCodec::Read<ZonesData>(Bytes(SaveCodec::Write(zones)));
  ASSERT_TRUE(z);
  EXPECT_TRUE(SameBits(z.Value(), zones));
  platform::Result<SaveDataUI> u = SaveCodec::Read<SaveDataUI>(Bytes(SaveCodec::Write(ui)));
  ASSERT_TRUE(u);
  EXPECT_EQ(u.Value().totalMoney, 250);
  EXPECT_EQ(u.Value().currentLvlSizeMower, 1);
}

TEST(SaveCodec, DefaultRecordsWriteAndReadBack) {
  platform::Result<SaveDataPlayer> p = SaveCodec::Read<SaveDataPlayer>(Bytes(SaveCodec::Write(SaveDataPlayer{})));
  ASSERT_TRUE(p);
  EXPECT_EQ(p.Value().levelCharacter, 1);
  EXPECT_FALSE(p.Value().findKey);
  platform::Result<ZonesData> z = SaveCodec::Read<ZonesData>(Bytes(SaveCodec::Write(ZonesData{})));
  ASSERT_TRUE(z) << z.Error();
  EXPECT_TRUE(SameBits(z.Value(), ZonesData{}));
}

TEST(SaveCodec, WrongRecordKindIsNamedInTheError) {
  const std::string zones = SampleBytes("zones");
  platform::Result<SaveDataPlayer> p = SaveCodec::Read<SaveDataPlayer>(Bytes(zones));
  ASSERT_FALSE(p);
  // 0x57: the root's class record.
  EXPECT_EQ(p.Error(), "expected SaveDataPlayer, found ZonesData (at byte 87)");

  platform::Result<ZonesData> z = SaveCodec::Read<ZonesData>(Bytes(SampleBytes("collection")));
  ASSERT_FALSE(z);
  EXPECT_EQ(z.Error().rfind("expected ZonesData, found SaveDataCollection (at byte ", 0), 0u) << z.Error();
}

// Damage of each kind, in each record kind: always a clean error with an offset.
TEST(SaveCodec, DamagedStreamsOfEveryKindGiveCleanErrors) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string good = SampleBytes(name);
    struct Case {
      const char* what;
      std::string bytes;
      const char* message;
    };
    std::string hugeName = good;
    hugeName.replace(0x5c, 1, "\xff\xff\xff\xff\x07");  // the class name's length: 2 GiB
    std::string badRecord = good;
    badRecord[0x57] = char(0x2a);  // the root's record type
    std::string wrongClass = good;
    wrongClass[0x5d] = 'X';  // first letter of the class name
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "stream ends"},
        {"no message end", good.substr(0, good.size() - 1), "without a message end"},
        {"huge length", hugeName, "over the limit"},
        {"bad record type", badRecord, "an unknown record type record where an object record was expected"},
        {"wrong class", wrongClass, "expected "},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      platform::Result<SaveRecord> r = SaveCodec::ReadAny(Bytes(c.bytes));
      if (std::string(c.what) == "wrong class") {
        // Not one of the save records at all.
        ASSERT_FALSE(r);
        EXPECT_NE(r.Error().find("not a save record"), std::string::npos) << r.Error();
        continue;
      }
      ASSERT_FALSE(r);
      EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
      EXPECT_NE(r.Error().find("(at byte "), std::string::npos) << r.Error();
    }
  }
}

TEST(SaveCodec, ListSizeBeyondItsArrayIsAnError) {
  std::string bytes = SampleBytes("collection");
  // The first list's _size (3, at 0x2df) raised past its array's 8 elements.
  ASSERT_EQ(bytes[0x2df], 3);
  bytes[0x2df] = 9;
  platform::Result<SaveDataCollection> r = SaveCodec::Read<SaveDataCollection>(Bytes(bytes));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.Error().rfind("list addedListItems has _size 9 but its _items array holds 8 (at byte ", 0), 0u) << r.Error();
  bytes[0x2df] = 8;  // up to the capacity is fine: the padding becomes elements
  platform::Result<SaveDataCollection> ok = SaveCodec::Read<SaveDataCollection>(Bytes(bytes));
  ASSERT_TRUE(ok) << ok.Error();
  EXPECT_EQ(ok.Value().addedListItems, (std::vector<int32_t>{2, 3, 5, 0, 0, 0, 0, 0}));
}

}  // namespace

// The standard serializer writes null for a list member that was never created (an older
// build, a hand-made file): that list reads as empty, and the rest of the record is kept.
TEST(SaveCodec, ANullListReadsAsEmptyAndKeepsTheOthers) {
  std::string bytes = SampleBytes("collection");
  // The root's member values: references to the three lists (ids 3, 4, 5).
  ASSERT_EQ(bytes.substr(0x227, 15), std::string("\x09\x03\0\0\0\x09\x04\0\0\0\x09\x05\0\0\0", 15));
  bytes.replace(0x22c, 5, "\x0a");  // takedMoneyListItems: null
  platform::Result<SaveDataCollection> r = SaveCodec::Read<SaveDataCollection>(Bytes(bytes));
  ASSERT_TRUE(r) << r.Error();
  EXPECT_EQ(r.Value().addedListItems, (std::vector<int32_t>{2, 3, 5}));
  EXPECT_TRUE(r.Value().takedMoneyListItems.empty());
  EXPECT_EQ(r.Value().newListItems, (std::vector<int32_t>{5, 2}));
  // Written back, the empty list is a list again, never a null.
  platform::Result<SaveDataCollection> again = SaveCodec::Read<SaveDataCollection>(Bytes(SaveCodec::Write(r.Value())));
  ASSERT_TRUE(again) << again.Error();
  EXPECT_EQ(SaveCodec::Write(again.Value()), SaveCodec::Write(r.Value()));
}
