#pragma once
// Shader text for either GL dialect: files are written once for GLSL 3.30 core with a
// "#version 330 core" first line; at load the version line is swapped for the context's
// dialect (ES gets default precisions), variant #defines are added, and a #line keeps
// compiler messages pointing at the file's own lines.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

enum class GlslDialect { Core330, Es300 };

class ShaderSource {
 public:
  static std::string Prepare(std::string_view source, GlslDialect dialect, std::span<const std::string> defines);
  // The text of a shader file below the asset root ("shaders/lit.vert").
  static Result<std::string> Load(const std::string& asset);
};

}  // namespace platform
