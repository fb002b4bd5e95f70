#include "platform/render/ShaderSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace platform::testing {
namespace {

TEST(ShaderSource, SwapsTheVersionLineAndKeepsLineNumbers) {
  const std::string src = "#version 330 core\nin vec3 a;\nvoid main() {}\n";
  std::vector<std::string> defines{"CUT"};
  std::string core = ShaderSource::Prepare(src, GlslDialect::Core330, defines);
  EXPECT_EQ(core, "#version 330 core\n#define CUT\n#line 2\nin vec3 a;\nvoid main() {}\n");
  std::string es = ShaderSource::Prepare(src, GlslDialect::Es300, {});
  EXPECT_TRUE(es.starts_with("#version 300 es\nprecision highp float;\n"));
  EXPECT_EQ(es.find("330"), std::string::npos);
  EXPECT_NE(es.find("#line 2\nin vec3 a;"), std::string::npos);
  // Without a version line the text is kept whole from line 1.
  std::string bare = ShaderSource::Prepare("void main() {}\n", GlslDialect::Es300, {});
  EXPECT_NE(bare.find("#line 1\nvoid main() {}"), std::string::npos);
  // Blank lines before the version line count.
  std::string padded = ShaderSource::Prepare("\n\n#version 330 core\nx\n", GlslDialect::Core330, {});
  EXPECT_NE(padded.find("#line 4\nx"), std::string::npos);
}

TEST(ShaderSource, EveryShippedShaderStartsWithTheCoreVersionLine) {
  // The swap relies on it; a file without it would compile as GLSL 1.10 on desktop.
  auto dir = std::filesystem::path(MOWFIELD_SOURCE_DIR) / "assets" / "shaders";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    auto text = ShaderSource::Load("shaders/" + e.path().filename().string());
    ASSERT_TRUE(text) << text.Error();
    EXPECT_TRUE(text.Value().starts_with("#version 330 core\n")) << e.path();
    ++files;
  }
  EXPECT_GE(files, 6);
  auto missing = ShaderSource::Load("shaders/missing.vert");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("missing.vert"), std::string::npos);
}

}  // namespace
}  // namespace platform::testing
