// The include rules of the layers, checked on the sources themselves: a stray include
// compiles fine and would only show when the phone build or a refactor trips over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
  const char* what;
  std::function<bool(const std::string& relative)> appliesTo;  // path below src/
  std::regex forbidden;                                          // matched against each line
};

bool Under(const std::string& path, const std::string& dir) { return path.rfind(dir, 0) == 0; }
bool InGame(const std::string& path) { return !Under(path, "platform/"); }

TEST(LayerRules, EveryIncludeStaysInItsLayer) {
  const std::vector<Rule> rules = {
      {"platform/core includes nothing else of the platform",
       [](const std::string& p) { return Under(p, "platform/core/"); },
       std::regex(R"(#include\s+"platform/(?!core/))")},
      {"nothing below platform/app includes app/",
       [](const std::string& p) { return Under(p, "platform/") && !Under(p, "platform/app/"); },
       std::regex(R"(#include\s+"platform/app/)")},
      {"the platform never includes game code",
       [](const std::string& p) { return Under(p, "platform/"); },
       std::regex(R"(#include\s+"(?!platform/))")},
      {"game code never includes SDL, GL, Bullet, OpenAL or ImGui",
       InGame, std::regex(R"(#include\s+[<"](SDL|GL/|epoxy/|AL/|bt[A-Z]|Bullet|imgui|backends/))")},
      {"asset bytes are read only by the asset reader",
       [](const std::string& p) {
         return Under(p, "platform/") && p != "platform/scene/AssetReader.cpp" && !Under(p, "platform/storage/");
       },
       std::regex(R"(std::ifstream|AddFontFromFileTTF|stbi_load\()")},
      {"files are opened by path only through FileHandle, AtomicFile or FileReader (directories aside)",
       [](const std::string& p) {
         return p != "platform/core/FileHandle.cpp" && p != "platform/storage/AtomicFile.cpp" &&
                p != "platform/storage/FileReader.cpp";
       },
       std::regex(R"(^(?!.*O_DIRECTORY).*(\bfopen\(|std::[io]?fstream\b|::open\(|stbi_write_[a-z]+\())")},
  };
  const fs::path src = fs::path(MOWFIELD_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    std::string relative = fs::relative(e.path(), src).generic_string();
    std::ifstream in(e.path());
    std::string line;
    int number = 0;
    ++files;
    while (std::getline(in, line)) {
      ++number;
      for (const auto& r : rules)
        if (r.appliesTo(relative) && std::regex_search(line, r.forbidden))
          ADD_FAILURE() << r.what << ": " << relative << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 100) << "the sources were found";
}

}  // namespace
