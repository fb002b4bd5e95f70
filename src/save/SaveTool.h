#pragma once
// The "save" command of the executable: inspect, write and check save files.
//   dump FILE    prints the record a file holds as JSON (SaveJson's shape)
//   write FILE   reads that JSON on `in` and writes the file
//   check FILE   reads the file; prints "ok" or the reason it is damaged
#include <iosfwd>
#include <span>
#include <string>

class SaveTool {
 public:
  // `args` are the words after "save" ({"dump", "FILE"}). Returns the exit status:
  // 0 done, 1 a file or input that cannot be used (reason on `err`), 2 bad usage.
  static int Run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);
};
