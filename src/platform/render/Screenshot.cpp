/*
 * Turns a buffer of RGBA pixels into a PNG file. WritePng checks the size, flips and edits its own
 * copy of the pixels, then writes and renames.
 */
#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

// Swaps rows from the outside in, so an odd middle row stays put: with height 5, rows 0 and 4
// swap, then 1 and 3.
void Screenshot::FlipRows(std::vector<uint8_t>& rgba, int width, int height) {
  size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
}

bool Screenshot::WritePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("screenshot: bad image size");
    return false;
  }
  FlipRows(rgba, width, height);
  // Every fourth byte is alpha; left as drawn, it could make the picture partly transparent.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::string temp = path + ".tmp";
  if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot: cannot write " + path);
    return false;
  }
  std::error_code ec;
  // Renaming last means a failed write never leaves a partial image at `path`.
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    Log::Error("screenshot: cannot write " + path);
    return false;
  }
  Log::Info("screenshot " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  return true;
}

}  // namespace platform
