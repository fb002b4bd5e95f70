#pragma once
// Parses the game's command line. Unknown options and bad values are reported with a
// usage line; the caller exits with status 2.
#include <string>
#include <variant>
#include <vector>

#include "platform/app/Options.h"

namespace platform {

struct CommandLineError {
  std::string message;  // the problem and the usage line, ready to print
  int exitCode = 2;     // 0 for --help
};

class CommandLine {
 public:
  static std::variant<Options, CommandLineError> Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace platform
