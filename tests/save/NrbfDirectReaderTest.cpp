#include "save/NrbfDirectReader.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/BitCast.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileReader.h"
#include "save/NrbfReader.h"
#include "save/NrbfWriter.h"
#include "save/SaveCodec.h"
#include "save/SaveSamples.h"
#include "support/SceneHarness.h"

using namespace save_test;

namespace {

// The general path: the whole document, then the record from it.
template <class T>
platform::Result<T> General(const std::string& bytes, const NrbfLimits& limits = {}) {
  platform::Result<NrbfDocument> doc = NrbfReader::Read(Bytes(bytes), limits);
  if (!doc) return platform::Failure{doc.Error()};
  return SaveCodec::FromDocument<T>(doc.Value());
}

// Records compared by what they write: every member, every float bit (NaN payloads and
// negative zeros included), list counts, not capacities.
template <class T>
bool Same(const T& a, const T& b) {
  return SaveCodec::Write(a) == SaveCodec::Write(b);
}

// Where the direct reader takes a stream, the general reader takes it too, with the same
// record; where it declines, nothing is lost, since the general reader decides.
template <class T>
void ExpectAgreement(const std::string& bytes, const NrbfLimits& limits = {}) {
  const std::optional<T> direct = NrbfDirectReader::Read<T>(Bytes(bytes), limits);
  if (!direct) return;
  const platform::Result<T> general = General<T>(bytes, limits);
  ASSERT_TRUE(general) << "the direct reader took a stream the general one rejects: " << general.Error();
  ASSERT_TRUE(Same(*direct, general.Value()));
}

// Runs f.template operator()<T>() with the record type of a sample.
template <class F>
void WithSampleType(const std::string& name, F&& f) {
  if (name == "player") f.template operator()<SaveDataPlayer>();
  else if (name == "ui") f.template operator()<SaveDataUI>();
  else if (name == "zones") f.template operator()<ZonesData>();
  else f.template operator()<SaveDataCollection>();
}

TEST(NrbfDirectReader, TakesEverySampleWithTheGeneralReadersValues) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string bytes = SampleBytes(name);
    WithSampleType(name, [&]<class T>() {
      const std::optional<T> direct = NrbfDirectReader::Read<T>(Bytes(bytes));
      ASSERT_TRUE(direct) << "the standard layout reads directly";
      const platform::Result<T> general = General<T>(bytes);
      ASSERT_TRUE(general) << general.Error();
      EXPECT_TRUE(Same(*direct, general.Value()));
    });
  }
}

TEST(NrbfDirectReader, TakesWhatTheWriterWritesBitForBit) {
  ZonesData z;
  // Floats of every kind, lists of lengths on and off the capacity steps, an empty set
  // (its lists share one array per element type).
  const uint32_t bits[] = {0x80000000, 0x00000001, 0x7fc00001, 0xff800000, 0x7f7fffff, 0x3f800000, 0x8000000b};
  for (int i = 0; i < 37; ++i) {
    const float f = platform::BitCast<float>(bits[i % 7]);
    z.positions.push_back({f, float(i), -f});
    z.colors.push_back({f, f, 0.5f, float(-i)});
    z.indicies.push_back(i);
    z.normals.push_back({0, f, 1});
    z.length.push_back({f, 2});
  }
  z.number = 37;
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "with a cut set" : "without a cut set");
    if (cut) {
      z.positions2 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}};
      z.colors2.assign(4, {1, 0, 0, 1});
      z.indicies2 = {0, 1, 2, 3};
      z.normals2.assign(4, {0, 1, 0});
      z.length2.assign(4, {1, 1});
      z.number2 = 4;
    }
    for (const std::string_view library : {std::string_view("Mowfield"), std::string_view("SomeOther")}) {
      const std::string bytes = SaveCodec::Write(z, library);
      const std::optional<ZonesData> direct = NrbfDirectReader::Read<ZonesData>(Bytes(bytes));
      ASSERT_TRUE(direct) << library;
      EXPECT_TRUE(Same(*direct, z));
    }
  }
}

// The reader's whole promise, over the samples: every cut, and every byte changed, is
// either declined or read exactly as the general reader reads it.
TEST(NrbfDirectReader, NeverTakesAStreamTheGeneralReaderWouldNot) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string good = SampleBytes(name);
    WithSampleType(name, [&]<class T>() {
      for (size_t n = 0; n < good.size(); ++n) {
        ASSERT_FALSE(NrbfDirectReader::Read<T>(Bytes(good.substr(0, n)))) << "prefix of " << n << " bytes";
      }
      for (size_t i = 0; i < good.size(); ++i) {
        for (uint8_t v : {uint8_t(0x00), uint8_t(0xff), uint8_t(0x80), uint8_t(0x01), uint8_t(good[i] + 1),
                          uint8_t(good[i] - 1)}) {
          std::string bad = good;
          bad[i] = char(v);
          SCOPED_TRACE(testing::Message() << "byte " << i << " = " << int(v));
          ExpectAgreement<T>(bad);
        }
      }
      ExpectAgreement<T>(good + '\x0b');
    });
  }
}

// From a file through a buffer far smaller than the stream: the same record as from
// memory; a file cut short, or longer than it was, is declined.
TEST(NrbfDirectReader, ReadsAFileInPiecesAsFromMemory) {
  platform::testing::TempDir dir;
  const auto path = dir.path() / "zones.dat";
  ZonesData z;
  for (int i = 0; i < 300; ++i) {
    z.positions.push_back({float(i), -0.0f, 1});
    z.colors.push_back({0.5f, float(i), 0, 1});
    z.indicies.push_back(i);
    z.normals.push_back({0, 1, 0});
    z.length.push_back({1, float(i)});
  }
  z.number = 300;
  z.positions2 = {{1, 2, 3}};
  z.colors2 = {{1, 1, 1, 1}};
  z.indicies2 = {0};
  z.normals2 = {{0, 1, 0}};
  z.length2 = {{1, 1}};
  z.number2 = 1;
  const std::string bytes = SaveCodec::Write(z);
  auto read = [&](const std::string& contents, size_t buffer) {
    EXPECT_TRUE(platform::WriteFileAtomic(path, contents));
    platform::Result<platform::FileReader> file = platform::FileReader::Open(path);
    EXPECT_TRUE(file);
    return NrbfDirectReader::ReadFile<ZonesData>(file.Value(), {}, buffer);
  };
  for (const size_t buffer : {size_t{256}, size_t{1000}, size_t{1} << 20}) {
    SCOPED_TRACE(buffer);
    const std::optional<ZonesData> back = read(bytes, buffer);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(*back, z));
    EXPECT_FALSE(read(bytes.substr(0, bytes.size() - 1), buffer));
    EXPECT_FALSE(read(bytes.substr(0, bytes.size() / 2), buffer));
    EXPECT_FALSE(read(bytes + '\x0b', buffer));
  }
  EXPECT_FALSE(read(bytes, 64)) << "its longest string does not fit the buffer";
}

TEST(NrbfDirectReader, LeavesStreamsNearTheLimitsToTheGeneralReader) {
  const std::string zones = SampleBytes("zones");
  const struct {
    const char* what;
    NrbfLimits limits;
  } cases[] = {
      {"stream size", {.maxStreamBytes = zones.size() - 1}},
      {"document size", {.maxDocumentBytes = 2000}},
      {"string length", {.maxStringBytes = 10}},
      {"array length", {.maxArrayElements = 7}},
      {"member count", {.maxMembers = 12}},
      {"depth", {.maxDepth = 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(NrbfDirectReader::Read<ZonesData>(Bytes(zones), c.limits));
    EXPECT_FALSE(SaveCodec::Read<ZonesData>(Bytes(zones), c.limits)) << "the general reader refuses it";
  }
}

// Layouts the format allows but the standard writer does not make are declined and read
// the general way: a null list, another id numbering.
TEST(NrbfDirectReader, DeclinesOtherLayoutsWhichStillRead) {
  std::string nullList = SampleBytes("collection");
  ASSERT_EQ(nullList.substr(0x22c, 5), std::string("\x09\x04\0\0\0", 5));
  nullList.replace(0x22c, 5, "\x0a");

  NrbfWriter w;
  w.Header(5);
  w.Library(9, "Lib");
  const NrbfWriter::Member members[] = {{"levelCharacter", NrbfBinaryType::Primitive, NrbfPrimitiveType::Int32},
                                        {"findKey", NrbfBinaryType::Primitive, NrbfPrimitiveType::Boolean}};
  w.ClassRecord(NrbfRecordType::ClassWithMembersAndTypes, 5, "SaveDataPlayer", members, 9);
  w.Int32(4);
  w.Bool(true);
  w.BinaryObjectString(6, "a string no record refers to");
  w.MessageEnd();
  const std::string extraRecord = w.Take();

  EXPECT_FALSE(NrbfDirectReader::Read<SaveDataCollection>(Bytes(nullList)));
  platform::Result<SaveDataCollection> c = SaveCodec::Read<SaveDataCollection>(Bytes(nullList));
  ASSERT_TRUE(c) << c.Error();
  EXPECT_TRUE(c.Value().takedMoneyListItems.empty());

  EXPECT_FALSE(NrbfDirectReader::Read<SaveDataPlayer>(Bytes(extraRecord)));
  platform::Result<SaveDataPlayer> p = SaveCodec::Read<SaveDataPlayer>(Bytes(extraRecord));
  ASSERT_TRUE(p) << p.Error();
  EXPECT_EQ(p.Value().levelCharacter, 4);
  EXPECT_TRUE(p.Value().findKey);
}

}  // namespace
