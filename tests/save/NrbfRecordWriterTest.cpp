#include "save/NrbfRecordWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/core/BitCast.h"
#include "save/NrbfReader.h"
#include "save/SaveCodec.h"
#include "save/SaveSamples.h"

using namespace save_test;

namespace {

TEST(NrbfRecordWriter, CapacityIsWhatAppendingOneByOneLeaves) {
  const struct {
    size_t count;
    int32_t capacity;
  } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {1000, 1024}, {1000000, 1048576}};
  for (const auto& c : cases) EXPECT_EQ(NrbfRecordWriter::Capacity(c.count), c.capacity) << c.count;
}

// Empty lists share one zero-length array per element type, as they do in memory; lists
// with elements each get their own.
TEST(NrbfRecordWriter, EmptyListsOfOneTypeShareOneArray) {
  ZonesData z;
  z.indicies2 = {1, 2};
  const std::string bytes = SaveCodec::Write(z);
  platform::Result<NrbfDocument> doc = NrbfReader::Read(Bytes(bytes));
  ASSERT_TRUE(doc) << doc.Error();
  // Ten lists, and arrays for: empty SVector3, SColor, Int32, SVector2, and indicies2.
  EXPECT_EQ(doc.Value().arrays.size(), 5u);
  // The lists follow the root in member order, each type's first carrying the class.
  EXPECT_EQ(doc.Value().classes.size(), 5u);  // ZonesData and four list types
}

TEST(NrbfRecordWriter, ElementsPastTheCountAreZeroRecords) {
  SaveDataCollection c{{7, 8, 9}, {}, {}};
  platform::Result<NrbfDocument> doc = NrbfReader::Read(Bytes(SaveCodec::Write(c)));
  ASSERT_TRUE(doc);
  const NrbfArray& items = doc.Value().arrays[0];
  ASSERT_EQ(items.count, 4u);
  EXPECT_EQ(doc.Value().Element<int32_t>(items, 2), 9);
  EXPECT_EQ(doc.Value().Element<int32_t>(items, 3), 0);
}

// Grass records of a few hundred points, pinned by size and checksum as written by the
// writer that reproduces the sample streams byte for byte: a change to how elements,
// padding, shared empty arrays or ids are laid out shows here, whatever the values.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : bytes) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
  return h;
}

ZonesData PatternedZones(int uncut, int cut) {
  uint32_t state = 12345;
  auto f = [&] {
    state = state * 1664525u + 1013904223u;
    return platform::BitCast<float>(state);
  };
  auto fill = [&](int n, auto& positions, auto& colors, auto& indicies, auto& normals, auto& length) {
    for (int i = 0; i < n; ++i) {
      positions.push_back({f(), f(), f()});
      colors.push_back({f(), f(), f(), f()});
      indicies.push_back(i);
      normals.push_back({f(), f(), f()});
      length.push_back({f(), f()});
    }
  };
  ZonesData z;
  fill(uncut, z.positions, z.colors, z.indicies, z.normals, z.length);
  fill(cut, z.positions2, z.colors2, z.indicies2, z.normals2, z.length2);
  z.number = uncut;
  z.number2 = cut;
  return z;
}

TEST(NrbfRecordWriter, GrassRecordBytesArePinned) {
  const struct {
    int uncut, cut;
    size_t size;
    uint64_t hash;
  } cases[] = {
      {300, 70, 59365, 0x7b212225b82f676cull},
      {5, 0, 3703, 0x311591e936ab03e4ull},
      {0, 0, 2680, 0xf772d6f705d85b15ull},
  };
  for (const auto& c : cases) {
    const ZonesData zones = PatternedZones(c.uncut, c.cut);
    const std::string bytes = SaveCodec::Write(zones);
    EXPECT_EQ(bytes.size(), c.size) << c.uncut << " + " << c.cut;
    EXPECT_EQ(Fnv1a(bytes), c.hash) << c.uncut << " + " << c.cut;
    // Streamed in pieces of any size, the same bytes, and no piece much over its size.
    for (const size_t chunk : {size_t{1}, size_t{100}, size_t{4096}}) {
      std::string streamed;
      size_t largest = 0;
      ASSERT_TRUE(SaveCodec::WriteTo(
          zones,
          [&](std::string_view piece) {
            streamed += piece;
            largest = std::max(largest, piece.size());
            return true;
          },
          SaveLibrary::kName, chunk));
      EXPECT_EQ(streamed, bytes) << "pieces of " << chunk;
      EXPECT_LE(largest, chunk + 4096) << "pieces of " << chunk;  // the records before the arrays go whole
    }
  }
  // A sink that fails is not called again, and the failure is reported.
  int calls = 0;
  EXPECT_FALSE(SaveCodec::WriteTo(
      PatternedZones(300, 70), [&](std::string_view) { return ++calls, false; }, SaveLibrary::kName, 100));
  EXPECT_EQ(calls, 1);
}

// Lists made while the stream is written give the bytes of the record holding them, in
// pieces of any size and over several of the writer's batches; and a writer after a
// larger one (whose buffers it takes over) leaves nothing of the larger stream in its own.
TEST(NrbfRecordWriter, MadeListsWriteTheBytesOfTheRecordHoldingThem) {
  const struct {
    int uncut, cut;
  } cases[] = {{40000, 20000}, {300, 70}, {5, 0}, {0, 0}};
  for (const auto& c : cases) {
    const ZonesData zones = PatternedZones(c.uncut, c.cut);
    const std::string bytes = SaveCodec::Write(zones);
    ZonesData counters;
    counters.number = zones.number;
    counters.number2 = zones.number2;
    auto from = [](const auto& list) {
      using E = typename std::decay_t<decltype(list)>::value_type;
      return SaveCodec::MadeList{list.size(), [&list, next = size_t(0)](void* out, size_t n) mutable {
                                   ASSERT_LE(next + n, list.size());
                                   std::memcpy(out, list.data() + next, n * sizeof(E));
                                   next += n;
                                 }};
    };
    const SaveCodec::MadeLists made = [&](std::string_view member) -> std::optional<SaveCodec::MadeList> {
      if (member == "positions") return from(zones.positions);
      if (member == "colors") return from(zones.colors);
      if (member == "indicies") return from(zones.indicies);
      if (member == "normals") return from(zones.normals);
      if (member == "length") return from(zones.length);
      if (member == "positions2") return from(zones.positions2);
      if (member == "colors2") return from(zones.colors2);
      if (member == "indicies2") return from(zones.indicies2);
      if (member == "normals2") return from(zones.normals2);
      if (member == "length2") return from(zones.length2);
      return std::nullopt;
    };
    for (const size_t chunk : {size_t{100}, size_t{4096}, size_t{1} << 20}) {
      std::string streamed;
      size_t largest = 0;
      ASSERT_TRUE(SaveCodec::WriteTo(
          counters, made,
          [&](std::string_view piece) {
            streamed += piece;
            largest = std::max(largest, piece.size());
            return true;
          },
          SaveLibrary::kName, chunk));
      EXPECT_TRUE(streamed == bytes) << c.uncut << " + " << c.cut << " in pieces of " << chunk;
      EXPECT_LE(largest, chunk + 4096) << "pieces of " << chunk;
    }
  }
}

}  // namespace
