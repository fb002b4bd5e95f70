/*
 * Assembles the final text for the GLSL compiler: version header, defines, a #line directive, then
 * the source without its own version line.
 */
#include "platform/render/ShaderSource.h"

#include "platform/scene/AssetReader.h"

namespace platform {

std::string ShaderSource::Prepare(std::string_view source, GlslDialect dialect, std::span<const std::string> defines) {
  std::string_view body = source;
  int firstBodyLine = 1;
  // Skip leading blank lines, then a #version line if there is one.
  size_t start = body.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && body.substr(start).starts_with("#version")) {
    for (size_t i = 0; i < start; ++i)
      if (body[i] == '\n') ++firstBodyLine;
    size_t eol = body.find('\n', start);
    body = eol == std::string_view::npos ? std::string_view() : body.substr(eol + 1);
    ++firstBodyLine;
  }
  std::string out = dialect == GlslDialect::Es300
                        ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
                        : "#version 330 core\n";
  // Defines come after the header because GLSL wants #version first.
  for (const auto& d : defines) out += "#define " + d + "\n";
  out += "#line " + std::to_string(firstBodyLine) + "\n";
  out += body;
  return out;
}

Result<std::string> ShaderSource::Load(const std::string& asset) { return AssetReader::Read(asset); }

}  // namespace platform
