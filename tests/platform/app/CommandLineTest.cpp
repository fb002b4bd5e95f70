/*
 * Checks how an argument list becomes either a set of run options or an error with exit code 2 and
 * a usage text. Parse returns a variant, and std::get throws when the other alternative is held,
 * which is why an ASSERT_TRUE on the alternative usually comes first. The last test runs the built
 * program through the shell and checks that success and refusal reach its exit status.
 */
#include "platform/app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

TEST(CommandLine, ParsesTheRunOptions) {
  auto r = CommandLine::Parse({"--headless", "--seconds", "2.5", "--frame-time", "0.02", "--seed", "7",
                               "--data-dir", "/tmp/x", "--scene", "3"});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  auto o = std::get<Options>(r);
  EXPECT_TRUE(o.headless);
  EXPECT_FLOAT_EQ(*o.seconds, 2.5f);
  EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
  EXPECT_EQ(*o.seed, 7u);
  EXPECT_EQ(*o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.scene, "3");
  EXPECT_EQ(o.windowWidth, 1280) << "the window's default size";
  EXPECT_EQ(o.windowHeight, 720);

  // Large values that still pass: 1e30 fits a float while 1e40, refused below, does not, and the
  // seed is 2^64 - 1, one less than the first seed that is too large.
  auto edges = CommandLine::Parse({"--seconds", "1e30", "--frame-time", "1", "--seed", "18446744073709551615"});
  ASSERT_TRUE(std::holds_alternative<Options>(edges));
  EXPECT_FLOAT_EQ(*std::get<Options>(edges).seconds, 1e30f);
  EXPECT_FLOAT_EQ(std::get<Options>(edges).frameTime, 1.0f);
  EXPECT_EQ(*std::get<Options>(edges).seed, UINT64_MAX);
}

TEST(CommandLine, WindowSizeIsWidthByHeight) {
  auto r = CommandLine::Parse({"--window", "720x1280"});
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  EXPECT_EQ(std::get<Options>(r).windowWidth, 720);
  EXPECT_EQ(std::get<Options>(r).windowHeight, 1280);
  // Besides missing or extra parts, the list holds a width of 0, a negative one and one that is
  // too large.
  for (const char* bad : {"720", "720x", "x1280", "0x100", "720x1280x3", "-720x1280", "wide x tall", "99999x100"}) {
    auto e = CommandLine::Parse({"--window", bad});
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(e)) << bad;
    EXPECT_EQ(std::get<CommandLineError>(e).exitCode, 2) << bad;
  }
}

TEST(CommandLine, BadInputGivesUsageAndStatusTwo) {
  // As a float, 1e40 overflows and 1e-50 becomes 0, so both are refused although they are
  // well-formed decimals. An exponent is fine for seconds but not for the seed, which takes plain
  // digits.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--seconds", "abc"}, {"--seconds", "-1"}, {"--frame-time", "5"}, {"--seed"}, {"stray"},
      {"--data-dir", ""},
      // Numbers that would end a run at once, never, or with another value than asked.
      {"--seconds", "nan"}, {"--seconds", "inf"}, {"--seconds", "1e40"}, {"--seconds", "1e-50"}, {"--seconds", "0"},
      {"--seconds", "2s"}, {"--frame-time", "nan"}, {"--frame-time", "-inf"}, {"--frame-time", "0.00001"},
      {"--seed", "-1"}, {"--seed", "18446744073709551616"}, {"--seed", "1e3"}, {"--seed", " 5"},
      // Only plain decimals are seconds.
      {"--seconds", " 2"}, {"--seconds", "+2"}, {"--seconds", "0x10"}, {"--frame-time", "0x1p-5"},
      {"--seconds", "2 "}, {"--seconds", "infinity"}};
  for (const auto& args : bad) {
    auto r = CommandLine::Parse(args);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(r)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(std::get<CommandLineError>(r).exitCode, 2);
    EXPECT_NE(std::get<CommandLineError>(r).message.find("usage: mowfield"), std::string::npos);
  }
}

TEST(CommandLine, TheGamesOwnFlagsAreCarriedOnlyWhenDeclared) {
  const std::vector<GameFlag> flags = {{"--autopilot", "drive"}, {"--demo", "demo"}};
  auto r = CommandLine::Parse({"--demo", "--headless", "--autopilot"}, flags);
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  // Given as --demo then --autopilot, but expected in the order of the declared list (also the
  // alphabetical one), not that of the command line.
  EXPECT_EQ(std::get<Options>(r).gameFlags, (std::vector<std::string>{"--autopilot", "--demo"}));
  EXPECT_TRUE(std::get<Options>(r).headless);

  auto none = CommandLine::Parse({}, flags);
  EXPECT_TRUE(std::get<Options>(none).gameFlags.empty());
  auto undeclared = CommandLine::Parse({"--autopilot"});
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(undeclared)) << "the platform has no flag of its own for it";
  EXPECT_NE(CommandLine::Usage(flags).find("[--autopilot] [--demo]"), std::string::npos);
}

TEST(Executable, HeadlessRunExitsZeroAndBadOptionExitsTwo) {
  std::string bin = MOWFIELD_BINARY;
  std::string dir = ::testing::TempDir() + "mowfield-exe-test";
  // The data folder lies in the test's temporary directory, to keep the run apart from the user's
  // own data. std::system returns a wait status, from which WEXITSTATUS takes the exit code.
  int ok = std::system((bin + " --headless --seconds 0.5 --data-dir " + dir + " > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(ok), 0);
  int bad = std::system((bin + " --no-such-option > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(bad), 2);
}

}  // namespace
}  // namespace platform
