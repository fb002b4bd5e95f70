#pragma once
// What can stand where the game expects a plain file of its own (a FIFO, a link out of
// the directory, a link to nothing, a directory), and how a test sees afterwards that
// the game neither followed it nor emptied what it points at.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SceneHarness.h"

namespace platform::testing {

enum class Planted { Fifo, LinkOutOfTheDirectory, DanglingLink, Directory };

struct PlantedCase {
  Planted kind;
  const char* name;
  const char* refusal;  // words the refusal must hold
};

inline const std::vector<PlantedCase>& PlantedCases() {
  static const std::vector<PlantedCase> cases = {
      {Planted::Fifo, "fifo", "a FIFO"},
      {Planted::LinkOutOfTheDirectory, "link out of the directory", "is a symbolic link"},
      {Planted::DanglingLink, "dangling link", "is a symbolic link"},
      {Planted::Directory, "directory", "a directory"},
  };
  return cases;
}

class PlantedEntry {
 public:
  static constexpr const char* kOutsideText = "not the game's\n";

  // Plants `kind` at `at`; a link points into `outside` (a directory of the test's own).
  PlantedEntry(std::filesystem::path at, Planted kind, const std::filesystem::path& outside)
      : at_(std::move(at)), kind_(kind), target_(outside / "target.txt") {
    std::filesystem::create_directories(at_.parent_path());
    switch (kind_) {
      case Planted::Fifo: ok_ = ::mkfifo(at_.c_str(), 0644) == 0; break;
      case Planted::LinkOutOfTheDirectory:
        std::ofstream(target_, std::ios::binary) << kOutsideText;
        std::filesystem::create_symlink(target_, at_);
        break;
      case Planted::DanglingLink: std::filesystem::create_symlink(target_, at_); break;
      case Planted::Directory: ok_ = std::filesystem::create_directory(at_); break;
    }
  }

  bool Made() const { return ok_; }

  // The link's target keeps its bytes, a dangling link's target was not made, and the
  // planted entry itself is still what it was.
  std::string Damage() const {
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(at_, ec).type();
    switch (kind_) {
      case Planted::Fifo:
        if (type != std::filesystem::file_type::fifo) return "the FIFO was replaced";
        break;
      case Planted::LinkOutOfTheDirectory: {
        if (type != std::filesystem::file_type::symlink) return "the link was replaced";
        std::ifstream in(target_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str() != kOutsideText) return "the file outside was changed to '" + text.str() + "'";
        break;
      }
      case Planted::DanglingLink:
        if (type != std::filesystem::file_type::symlink) return "the link was replaced";
        if (std::filesystem::exists(target_)) return "a file was made outside the directory";
        break;
      case Planted::Directory:
        if (type != std::filesystem::file_type::directory) return "the directory was replaced";
        break;
    }
    return "";
  }

 private:
  std::filesystem::path at_;
  Planted kind_;
  std::filesystem::path target_;
  bool ok_ = true;
};

// Plants every case in turn at `relative` below a fresh directory and runs `attempt` on
// it in a child: the attempt must not block, must fail (it returns the refusal, nullopt
// when it went through) with a refusal that names the path, the case's words and
// `advice`, and must leave the planted entry and the outside as they were.
inline void ExpectEveryPlantedEntryRefused(
    const std::filesystem::path& relative,
    const std::function<std::optional<std::string>(const std::filesystem::path& dir, const std::filesystem::path& path)>&
        attempt,
    const std::string& advice = "") {
  for (const PlantedCase& c : PlantedCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir, outside;
    const auto path = dir.path() / relative;
    PlantedEntry planted(path, c.kind, outside.path());
    ASSERT_TRUE(planted.Made());
    const ChildEnd end = RunInChild(
        [&] {
          const std::optional<std::string> why = attempt(dir.path(), path);
          return why && why->find(path.string()) != std::string::npos && why->find(c.refusal) != std::string::npos &&
                 why->find(advice) != std::string::npos;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "blocked" : "went through, or said the wrong thing");
    EXPECT_EQ(planted.Damage(), "");
  }
}

}  // namespace platform::testing
