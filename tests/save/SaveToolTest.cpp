/*
 * Runs the save tool inside the test process, with string streams in place of the standard ones,
 * and checks its exit status and text. Sample streams are dumped and compared with their JSON, and
 * JSON is written to a file, checked and dumped again. The failure cases fix the exit codes: 1
 * when the work itself fails, 2 when the command line is wrong.
 */
#include "save/SaveTool.h"

#include <gtest/gtest.h>

#include <sstream>

#include "save/SaveSamples.h"

using namespace save_test;

namespace {

struct ToolRun {
  int status;
  std::string out, err;
};

// The input stands for standard input, from which "write" takes its JSON.
ToolRun Tool(std::vector<std::string> args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = SaveTool::Run(args, in, out, err);
  return {status, out.str(), err.str()};
}

TEST(SaveTool, DumpPrintsEverySampleAsItsJson) {
  for (const std::string name : kSampleNames) {
    SCOPED_TRACE(name);
    const ToolRun r = Tool({"dump", SamplePath(name, ".dat").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SameValues(SampleJson(name), ParseJson(r.out)));
  }
}

TEST(SaveTool, WriteThenCheckThenDumpRoundTrips) {
  TempDir dir;
  // The check below must report the kind "zones" for a file with this name.
  const std::string file = (dir.path() / "Zone1Grass20.dat").string();
  const std::string json = ReadFile(SamplePath("zones", ".json"));
  const ToolRun write = Tool({"write", file}, json);
  ASSERT_EQ(write.status, 0) << write.err;
  const ToolRun check = Tool({"check", file});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_NE(check.out.find("ok (zones)"), std::string::npos);
  const ToolRun dump = Tool({"dump", file});
  ASSERT_EQ(dump.status, 0);
  EXPECT_TRUE(SameValues(ParseJson(json), ParseJson(dump.out)));
}

TEST(SaveTool, FailuresExitNonZeroWithTheReason) {
  TempDir dir;
  const std::string damaged = (dir.path() / "dataUI.dat").string();
  // The stream is a temporary, closed at the end of this statement, so all 100 bytes are on disk
  // before the tool reads them.
  std::ofstream(damaged, std::ios::binary) << SampleBytes("ui").substr(0, 100);

  const ToolRun check = Tool({"check", damaged});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.err.find(damaged + ": stream ends"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("(at byte"), std::string::npos) << check.err;

  EXPECT_EQ(Tool({"dump", (dir.path() / "missing.dat").string()}).status, 1);
  const ToolRun badJson = Tool({"write", (dir.path() / "x.dat").string()}, "{\"kind\": \"ui\"}");
  EXPECT_EQ(badJson.status, 1);
  EXPECT_NE(badJson.err.find("member totalMoney is missing"), std::string::npos) << badJson.err;
  // The rejected JSON must not leave a file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.dat"));

  // A command without its file and an unknown command are both usage errors.
  EXPECT_EQ(Tool({"dump"}).status, 2);
  EXPECT_EQ(Tool({"frobnicate", "x"}).status, 2);
}

}  // namespace
