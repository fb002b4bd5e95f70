#pragma once
// Parses the command line: the platform's run options plus the flags the game declares
// for itself (the platform does not know what they mean). Unknown options and bad values
// are reported with a usage line; the caller exits with status 2.
#include <string>
#include <variant>
#include <vector>

#include "platform/app/Options.h"

namespace platform {

struct CommandLineError {
  std::string message;  // the problem and the usage line, ready to print
  int exitCode = 2;     // 0 for --help
};

// A flag of the game's own, e.g. {"--autopilot", "let the vehicle drive itself"}.
struct GameFlag {
  std::string name;
  std::string help;
};

class CommandLine {
 public:
  // Given game flags land in Options::gameFlags, in the order of `gameFlags`.
  static std::variant<Options, CommandLineError> Parse(const std::vector<std::string>& args,
                                                       const std::vector<GameFlag>& gameFlags = {});
  static std::string Usage(const std::vector<GameFlag>& gameFlags = {});
};

}  // namespace platform
