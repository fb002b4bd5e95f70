// Mowfield: the game's entry point. `mowfield [options]` plays; `mowfield save ...` is
// the save-file tool.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "GameRegistration.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "save/SaveTool.h"
#include "vehicle/Autopilot.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only a first argument of "save" selects the tool, which gets the arguments after that word; no
  // engine starts.
  if (!args.empty() && args[0] == "save")
    return SaveTool::Run(std::vector<std::string>(args.begin() + 1, args.end()), std::cin, std::cout, std::cerr);
  auto parsed = platform::CommandLine::Parse(args, {{Autopilot::kFlag, "let the vehicle drive itself"}});
  if (auto* err = std::get_if<platform::CommandLineError>(&parsed)) {
    // Help arrives as an error too, with exit code 0, so it goes to stdout; refused options carry
    // 2 and go to stderr.
    std::fprintf(err->exitCode == 0 ? stdout : stderr, "%s\n", err->message.c_str());
    return err->exitCode;
  }
  auto& options = std::get<platform::Options>(parsed);
  // This sets only the fallback length of a headless run: with --seconds 10 it still ends after 10
  // simulated seconds.
  if (std::find(options.gameFlags.begin(), options.gameFlags.end(), Autopilot::kFlag) != options.gameFlags.end())
    options.headlessSeconds = Autopilot::kHeadlessSeconds;
  return platform::Engine::Run(options, GameRegistration::RegisterAll);
}
