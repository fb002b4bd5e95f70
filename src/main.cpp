// Mowfield: the game's entry point. `mowfield [options]` plays; `mowfield save ...` is
// the save-file tool.
#include <cstdio>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "GameComponents.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Engine.h"
#include "save/SaveTool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "save")
    return SaveTool::Run(std::vector<std::string>(args.begin() + 1, args.end()), std::cin, std::cout, std::cerr);
  auto parsed = platform::CommandLine::Parse(args);
  if (auto* err = std::get_if<platform::CommandLineError>(&parsed)) {
    std::fprintf(err->exitCode == 0 ? stdout : stderr, "%s\n", err->message.c_str());
    return err->exitCode;
  }
  GameComponents::Register();
  return platform::Engine::Run(std::get<platform::Options>(parsed));
}
