// The include rules of the layers, checked on the sources themselves: a stray include
// compiles fine and would only show when the phone build or a refactor trips over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One rule pairs the files it covers with the text none of their lines may contain.
struct Rule {
  const char* what;
  std::function<bool(const std::string& relative)> appliesTo;  // path below src/
  // Searched for anywhere in a line. The (?!...) lookahead turns a pattern into "anything but":
  // the first rule hits "platform/audio/X.h" and passes "platform/core/Log.h".
  std::regex forbidden;                                          // matched against each line
};

// rfind from position 0 can only match at the start, so this is a prefix test. Callers end dir
// with a slash so that a folder whose name merely begins the same is not caught.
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


// Which game folder may include which. The design links the subsystems in these ways
// (the vehicle reaches its cutting volume and the interface manager, the interface
// manager the collection room, the grass its loot and the vehicle's fields, ...); a new
// arrow is a deliberate change made here, not an include that slipped in. Every folder
// may include "platform/" and "Tags.h"; the files at the top of src/ (the entry point,
// the registration of every folder) may include all.
TEST(LayerRules, GameFoldersIncludeOnlyTheFoldersTheyAreLinkedTo) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"grass", {"save", "ui", "vehicle", "world"}},
      {"vehicle", {"collection", "grass", "save", "ui", "world"}},
      {"world", {"collection", "ui", "vehicle"}},
      {"collection", {"save", "ui", "world"}},
      {"ui", {"collection", "save", "services", "vehicle"}},
      {"save", {}},
      {"services", {"save"}},
      {"pool", {}},
  };
  const fs::path src = fs::path(MOWFIELD_SOURCE_DIR) / "src";
  for (const auto& e : fs::directory_iterator(src)) {
    if (!e.is_directory() || e.path().filename() == "platform") continue;
    EXPECT_TRUE(allowed.contains(e.path().filename().string()))
        << "game folder " << e.path().filename() << " has no row in this table";
  }
  const std::regex include(R"(#include\s+"([a-z]+)/)");
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string relative = fs::relative(e.path(), src).generic_string();
    const std::string folder = relative.substr(0, relative.find('/'));
    const auto row = allowed.find(folder);
    if (row == allowed.end()) continue;
    std::ifstream in(e.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      if (target == "platform" || target == folder || !allowed.contains(target)) continue;
      EXPECT_TRUE(row->second.contains(target))
          << folder << "/ may not include " << target << "/ (add the link to the table if it is meant): "
          << relative << ":" << number << ": " << line;
    }
  }
}

}  // namespace
