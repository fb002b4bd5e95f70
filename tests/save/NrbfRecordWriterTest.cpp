#include "save/NrbfRecordWriter.h"

#include <gtest/gtest.h>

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

}  // namespace
