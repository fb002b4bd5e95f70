#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {
// "1280x720" into its two sides; false unless both are whole numbers in 64..16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const char* first, const char* last, int& out) {
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && out >= 64 && out <= 16384;
  };
  const char* s = text.data();
  return side(s, s + x, width) && side(s + x + 1, s + text.size(), height);
}

// The whole text as a number of seconds that a float holds, within [low, high]: NaN, the
// infinities and values a float cannot hold (1e40, 1e-50) are refused, since each would
// make a run end at once or never. Only a plain decimal is read: strtod would also take
// leading spaces, a '+' and hexadecimal ("0x10"), so those are refused before it sees
// them. Nothing sets a locale, so the decimal point is '.'.
bool ParseSeconds(const std::string& text, double low, double high, float& out) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '.'))
    return false;
  if (text.find_first_of("xX") != std::string::npos) return false;
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(d)) return false;
  if (d < low || d > high || d > FLT_MAX) return false;
  out = static_cast<float>(d);
  return out > 0;
}

// A decimal whole number in 0..2^64-1; a sign, spaces or any other form are refused
// rather than wrapped or read in part.
bool ParseSeed(const std::string& text, uint64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, 10);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string CommandLine::Usage(const std::vector<GameFlag>& gameFlags) {
  std::string flags;
  for (const auto& f : gameFlags) flags += " [" + f.name + "]";
  return "usage: mowfield [--headless]" + flags + " [--seconds S] [--frame-time S] [--seed N]\n"
         "                [--data-dir DIR] [--scene N|FILE] [--screenshot FILE --frames N] [--window WxH]\n"
         "       mowfield save dump|write|check FILE";
}

std::variant<Options, CommandLineError> CommandLine::Parse(const std::vector<std::string>& args,
                                                           const std::vector<GameFlag>& gameFlags) {
  Options o;
  CLI::App app{"Mowfield", "mowfield"};
  app.set_help_flag("-h,--help", "this text");
  app.add_flag("--headless", o.headless, "run without window or sound");
  std::vector<CLI::Option*> gameOpts;
  for (const auto& f : gameFlags) gameOpts.push_back(app.add_flag(f.name, f.help));
  // Numbers are taken as text and checked here: the library's own checks let NaN through
  // and its conversions wrap a negative seed.
  std::string seconds, frameTime, seed;
  std::string dataDir, scene, screenshot;
  auto* secondsOpt = app.add_option("--seconds", seconds, "run this long, then quit");
  auto* frameOpt = app.add_option("--frame-time", frameTime, "fixed frame time of headless runs (seconds)");
  auto* seedOpt = app.add_option("--seed", seed, "seed of the random generator (replays)");
  auto* dataOpt = app.add_option("--data-dir", dataDir, "where saves and preferences live");
  auto* sceneOpt = app.add_option("--scene", scene, "build index or scene file to start with");
  auto* shotOpt = app.add_option("--screenshot", screenshot, "write a PNG of the window after --frames");
  std::string window;
  auto* windowOpt = app.add_option("--window", window, "open the window at this size, WIDTHxHEIGHT");
  app.add_option("--frames", o.frames, "frames to render before the screenshot")->check(CLI::NonNegativeNumber);

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return CommandLineError{app.help(), 0};
  } catch (const CLI::ParseError& e) {
    return CommandLineError{std::string("mowfield: ") + e.what() + "\n" + Usage(gameFlags), 2};
  }
  for (size_t i = 0; i < gameFlags.size(); ++i)
    if (*gameOpts[i]) o.gameFlags.push_back(gameFlags[i].name);
  auto refuse = [&](const std::string& problem) {
    return CommandLineError{"mowfield: " + problem + "\n" + Usage(gameFlags), 2};
  };
  if (*secondsOpt) {
    float value = 0;
    if (!ParseSeconds(seconds, 0, FLT_MAX, value))
      return refuse("--seconds needs a positive, finite number of seconds, got '" + seconds + "'");
    o.seconds = value;
  }
  if (*frameOpt && !ParseSeconds(frameTime, 0.0001, 1.0, o.frameTime))
    return refuse("--frame-time needs a number of seconds in 0.0001..1, got '" + frameTime + "'");
  if (*seedOpt) {
    uint64_t value = 0;
    if (!ParseSeed(seed, value))
      return refuse("--seed needs a whole number in 0.." + std::to_string(UINT64_MAX) + ", got '" + seed + "'");
    o.seed = value;
  }
  if (*dataOpt) {
    if (dataDir.empty()) return CommandLineError{"mowfield: --data-dir needs a directory\n" + Usage(gameFlags), 2};
    o.dataDir = dataDir;
  }
  if (*sceneOpt) o.scene = scene;
  if (*shotOpt) o.screenshot = screenshot;
  if (*windowOpt && !ParseWindowSize(window, o.windowWidth, o.windowHeight))
    return CommandLineError{"mowfield: --window needs WIDTHxHEIGHT (64..16384 each), got '" + window + "'\n" + Usage(gameFlags), 2};
  if (o.screenshot && o.frames <= 0) o.frames = 1;
  return o;
}

}  // namespace platform
