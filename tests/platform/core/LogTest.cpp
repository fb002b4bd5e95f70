// The run's log file: a plain file is emptied and written line by line; anything else at
// its path is refused without waiting, without following a link and without emptying
// what a link points at, and the game goes on logging to stderr.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/PlantedEntry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

std::string Text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Log, APlainFileLosesThePreviousRunAndGetsEveryLine) {
  TempDir dir;
  const auto path = dir.path() / "log.txt";
  std::ofstream(path) << "the previous run\n";
  ASSERT_TRUE(Log::OpenFile(path));
  Log::Info("one");
  Log::Error("two");
  Log::CloseFile();
  Log::Info("after closing");
  EXPECT_EQ(Text(path), "one\nerror: two\n");
}

TEST(Log, WhatIsNotAPlainFileIsRefusedUntouchedAndNamed) {
  ExpectEveryPlantedEntryRefused("log.txt", [](const auto&, const auto& path) -> std::optional<std::string> {
    Result<void> opened = Log::OpenFile(path);
    Log::Info("still logging");  // to stderr alone when refused
    Log::CloseFile();
    if (opened) return std::nullopt;
    return opened.Error();
  });
}

}  // namespace
}  // namespace platform::testing
