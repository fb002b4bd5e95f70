// The record files of the local services: lines come back in order, a line torn by a
// crash is skipped and does not swallow the next record, and past its size the file
// rotates, keeping two old files and the newest records.
#include "platform/services/JsonLineFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/PlantedEntry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

using nlohmann::json;

std::vector<int> Numbers(const std::filesystem::path& path) {
  std::vector<int> n;
  for (const json& r : JsonLineFile::ReadAll(path)) n.push_back(r.at("n").get<int>());
  return n;
}

TEST(JsonLineFile, RecordsComeBackInOrderAndAMissingFileReadsEmpty) {
  TempDir dir;
  const auto path = dir.path() / "sub" / "service.jsonl";
  EXPECT_TRUE(JsonLineFile::ReadAll(path).empty());
  JsonLineFile file(path);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(file.Append({{"n", i}, {"text", "a\nb"}}, i == 2));
  EXPECT_EQ(Numbers(path), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(JsonLineFile::ReadAll(path)[0]["text"], "a\nb");  // a newline in a value stays escaped
}

TEST(JsonLineFile, ALineTornByACrashIsSkippedAndTheNextRecordStartsAfreshLine) {
  TempDir dir;
  const auto path = dir.path() / "service.jsonl";
  JsonLineFile file(path);
  ASSERT_TRUE(file.Append({{"n", 1}}, true));
  {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << R"({"n": 2, "tex)";  // the process died here
  }
  EXPECT_EQ(Numbers(path), (std::vector<int>{1}));
  ASSERT_TRUE(file.Append({{"n", 3}}, true));
  EXPECT_EQ(Numbers(path), (std::vector<int>{1, 3}));
  {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << "not json\n[1,2]\n";
  }
  ASSERT_TRUE(file.Append({{"n", 4}}, true));
  EXPECT_EQ(Numbers(path), (std::vector<int>{1, 3, 4}));
}

TEST(JsonLineFile, PastItsSizeTheFileRotatesAndKeepsTwoOldFiles) {
  TempDir dir;
  const auto path = dir.path() / "service.jsonl";
  constexpr std::uintmax_t kMax = 100;
  JsonLineFile file(path, kMax);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(file.Append({{"n", i}, {"pad", "xxxx"}}, false));

  EXPECT_TRUE(std::filesystem::exists(JsonLineFile::OldFile(path, 1)));
  EXPECT_TRUE(std::filesystem::exists(JsonLineFile::OldFile(path, 2)));
  EXPECT_FALSE(std::filesystem::exists(JsonLineFile::OldFile(path, 3)));
  for (int n : {0, 1, 2}) {
    const auto p = n == 0 ? path : JsonLineFile::OldFile(path, n);
    EXPECT_LE(std::filesystem::file_size(p), kMax) << p;
  }
  // Oldest to newest, the three files hold the latest records without a gap.
  std::vector<int> all = Numbers(JsonLineFile::OldFile(path, 2));
  for (int n : Numbers(JsonLineFile::OldFile(path, 1))) all.push_back(n);
  for (int n : Numbers(path)) all.push_back(n);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), 59);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i], all[i - 1] + 1);
}

TEST(JsonLineFile, ARecordLargerThanTheLimitStillLandsWhole) {
  TempDir dir;
  const auto path = dir.path() / "service.jsonl";
  JsonLineFile file(path, 16);
  ASSERT_TRUE(file.Append({{"n", 1}, {"pad", std::string(64, 'x')}}, true));
  ASSERT_TRUE(file.Append({{"n", 2}, {"pad", std::string(64, 'x')}}, true));
  EXPECT_EQ(Numbers(path), (std::vector<int>{2}));
  EXPECT_EQ(Numbers(JsonLineFile::OldFile(path, 1)), (std::vector<int>{1}));
}

// The record files sit in the data directory: a link planted there must not carry the
// records out of it, and a FIFO must neither be written to nor waited on.
TEST(JsonLineFile, WhatIsNotAPlainFileIsRefusedUntouchedAndNamed) {
  ExpectEveryPlantedEntryRefused(
      std::filesystem::path("analytics") / "service.jsonl",
      [](const auto&, const auto& path) -> std::optional<std::string> {
        JsonLineFile file(path);
        Result<void> appended = file.Append({{"n", 1}}, true);
        if (appended || file.Sync()) return std::nullopt;
        return appended.Error();
      });
}

TEST(JsonLineFile, ALinkedDirectoryBelowTheOneItMustStayInIsNotFollowed) {
  TempDir dir, outside;
  std::filesystem::create_directory_symlink(outside.path(), dir.path() / "analytics");
  const auto path = dir.path() / "analytics" / "service.jsonl";
  JsonLineFile file(path, JsonLineFile::kDefaultMaxBytes, dir.path());
  Result<void> appended = file.Append({{"n", 1}}, true);
  ASSERT_FALSE(appended);
  EXPECT_NE(appended.Error().find((dir.path() / "analytics").string() + " is a symbolic link"), std::string::npos)
      << appended.Error();
  EXPECT_TRUE(std::filesystem::is_empty(outside.path()));

  // The directory it stays in may itself be reached through a link (a player's choice).
  TempDir real;
  std::filesystem::create_directory_symlink(real.path(), outside.path() / "data");
  JsonLineFile throughLink(outside.path() / "data" / "analytics" / "service.jsonl", JsonLineFile::kDefaultMaxBytes,
                           outside.path() / "data");
  ASSERT_TRUE(throughLink.Append({{"n", 2}}, true));
  EXPECT_EQ(Numbers(real.path() / "analytics" / "service.jsonl"), (std::vector<int>{2}));
}

}  // namespace
}  // namespace platform::testing
