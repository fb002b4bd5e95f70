/*
 * Checks SaveJson in both directions: Parse turns text into a SaveRecord or an error message, and
 * Dump turns a record back into text. Round trips are judged by the separate reader and comparison
 * in SaveSamples.h, or by raw float bits, so a mistake made alike in Parse and Dump can still
 * show. The remaining tests pin the layout of the text and the wording of the errors.
 */
#include "save/SaveJson.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/BitCast.h"
#include "save/SaveSamples.h"

using namespace save_test;

namespace {

TEST(SaveJson, EverySampleJsonParsesAndDumpsToTheSameValues) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const std::string text = ReadFile(SamplePath(name, ".json"));
    platform::Result<SaveRecord> record = SaveJson::Parse(text);
    ASSERT_TRUE(record) << record.Error();
    // The sample goes first because SameValues skips capacity notes only in its first argument.
    EXPECT_TRUE(SameValues(ParseJson(text), ParseJson(SaveJson::Dump(record.Value()))));
  }
}

TEST(SaveJson, DumpListsKindFirstThenMembersInStreamOrder) {
  const SaveDataPlayer player{3, true};
  EXPECT_EQ(SaveJson::Dump(player), "{\n  \"kind\": \"player\",\n  \"levelCharacter\": 3,\n  \"findKey\": true\n}\n");
  platform::Result<SaveRecord> zones = SaveJson::Parse(ReadFile(SamplePath("zones", ".json")));
  ASSERT_TRUE(zones);
  const std::string dump = SaveJson::Dump(zones.Value());
  size_t last = 0;
  for (const char* key : {"kind", "levelBuildIndex", "positions", "colors", "indicies", "normals", "length", "number",
                          "number2", "positions2", "colors2", "indicies2", "normals2", "length2"}) {
    // The quotes and colon are part of the search, so "positions" is not found inside
    // "positions2".
    const size_t at = dump.find("\"" + std::string(key) + "\":");
    ASSERT_NE(at, std::string::npos) << key;
    // The + 1 lets the first key pass even at offset 0, where last is still 0. Two different keys
    // cannot share an offset, so for later keys this still means strictly after the one before.
    EXPECT_GT(at + 1, last) << key;
    last = at;
  }
}

TEST(SaveJson, FloatsKeepEveryBitThroughText) {
  ZonesData z;
  // Besides the extremes, these include two NaNs with different sign and payload bits, a value
  // with a half just below 2^23, where floats stop having fractions, and 1e-38, which is already
  // subnormal.
  const float specials[] = {-0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            platform::BitCast<float>(0x7fc00000u), platform::BitCast<float>(0xffc00123u), 8388607.5f, 1e-38f};
  for (float f : specials) z.length.push_back({f, -f});
  platform::Result<SaveRecord> back = SaveJson::Parse(SaveJson::Dump(z));
  ASSERT_TRUE(back) << back.Error();
  const auto& length = std::get<ZonesData>(back.Value()).length;
  ASSERT_EQ(length.size(), std::size(specials));
  for (size_t i = 0; i < length.size(); ++i) {
    // Bits are compared because == would fail for NaN and would accept 0 in place of -0.
    EXPECT_EQ(platform::BitCast<uint32_t>(length[i].x), platform::BitCast<uint32_t>(specials[i])) << i;
    EXPECT_EQ(platform::BitCast<uint32_t>(length[i].y), platform::BitCast<uint32_t>(-specials[i])) << i;
  }
}

TEST(SaveJson, RejectsWhatIsNotARecord) {
  // Each message is a fragment that the error must contain. 2147483648 is one more than a 32-bit
  // integer holds, and 1e39 exceeds the largest float, about 3.4e38. The two zones texts also lack
  // later members, so the bad element has to be reported ahead of those.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"not json", "not valid JSON"},
      {"[1]", "must be a JSON object"},
      {R"({"levelCharacter": 1})", "no \"kind\""},
      {R"({"kind": "car"})", "unknown kind \"car\""},
      {R"({"kind": "player", "levelCharacter": 1})", "member findKey is missing"},
      {R"({"kind": "player", "levelCharacter": 1, "findKey": false, "speed": 2})", "unknown member speed"},
      {R"({"kind": "player", "levelCharacter": 2147483648, "findKey": false})", "levelCharacter must be a 32-bit integer"},
      {R"({"kind": "player", "levelCharacter": 1.5, "findKey": false})", "levelCharacter must be a 32-bit integer"},
      {R"({"kind": "player", "levelCharacter": 1, "findKey": 1})", "findKey must be true or false"},
      {R"({"kind": "collection", "addedListItems": [1, "2"], "takedMoneyListItems": [], "newListItems": []})", "element 1 of addedListItems"},
      {R"({"kind": "zones", "levelBuildIndex": 0, "positions": [[1, 2]]})", "element 0 of positions must be an array of 3 numbers"},
      {R"({"kind": "zones", "levelBuildIndex": 0, "positions": [[1, 2, 1e39]]})", "overflow"},
  };
  for (const auto& c : cases) {
    platform::Result<SaveRecord> r = SaveJson::Parse(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.Error().find(c.message), std::string::npos) << c.text << " -> " << r.Error();
  }
}

TEST(SaveJson, CapacityNotesAreIgnored) {
  platform::Result<SaveRecord> r = SaveJson::Parse(ReadFile(SamplePath("collection", ".json")));
  ASSERT_TRUE(r) << r.Error();
  // The notes must neither be refused as unknown members nor add elements to the list.
  EXPECT_EQ(std::get<SaveDataCollection>(r.Value()).addedListItems, (std::vector<int32_t>{2, 3, 5}));
}

}  // namespace
