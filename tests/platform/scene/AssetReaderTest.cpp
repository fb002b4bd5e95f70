// Asset reads and a scene named on the command line: regular files only, read without
// waiting and up to a bound, with a refusal that names the file and what is wrong.
#include "platform/scene/AssetReader.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "TempAssets.h"
#include "support/ChildProcess.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

// An unbounded read of /dev/zero would take the machine's memory before the time limit
// ends it; with a cap it fails at once instead. Sanitizers reserve far more address space
// than this, so they run without it.
void CapMemory() {
#if !defined(__SANITIZE_ADDRESS__)
  const rlimit cap{rlim_t{2} << 30, rlim_t{2} << 30};
  ::setrlimit(RLIMIT_AS, &cap);
#endif
}

TEST(AssetReader, OnlyABoundedRegularFileIsReadAndARefusalSaysWhy) {
  TempAssets assets;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* refusal;
  };
  const std::vector<Case> cases = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"too large",
       [](const fs::path& p) {
         std::ofstream(p).put('x');
         fs::resize_file(p, AssetReader::kMaxBytes + 1);  // sparse: costs no disk
       },
       "longer than 67108864 bytes"},
      {"missing", [](const fs::path&) {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string relative = std::string("scenes/") + c.name + ".json";
    const fs::path path = assets.path() / relative;
    fs::create_directories(path.parent_path());
    c.plant(path);
    for (bool byPath : {false, true}) {
      const ChildEnd end = RunInChild(
          [&] {
            CapMemory();
            Result<std::string> bytes = byPath ? AssetReader::ReadPath(path) : AssetReader::Read(relative);
            return !bytes && bytes.Error().find(path.string()) != std::string::npos &&
                   bytes.Error().find(c.refusal) != std::string::npos;
          },
          std::chrono::seconds(10));
      EXPECT_EQ(end, ChildEnd::Passed) << (byPath ? "by path: " : "by name: ")
                                       << (end == ChildEnd::TimedOut ? "blocked" : "read, or said the wrong thing");
    }
  }
}

// An installed asset tree may link a file to a shared copy elsewhere.
TEST(AssetReader, ALinkToARegularFileIsFollowed) {
  TempAssets assets;
  const fs::path real = assets.Write("shared/font.ttf", "glyphs");
  fs::create_directories(assets.path() / "fonts");
  fs::create_symlink(real, assets.path() / "fonts" / "font.ttf");
  Result<std::string> bytes = AssetReader::Read("fonts/font.ttf");
  ASSERT_TRUE(bytes) << bytes.Error();
  EXPECT_EQ(bytes.Value(), "glyphs");
}

}  // namespace
}  // namespace platform::testing
