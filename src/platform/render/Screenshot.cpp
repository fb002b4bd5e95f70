#include "platform/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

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
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // Encoded in memory and written like every other file of the game: through a temporary
  // name of this process that is created fresh, so a FIFO or a link standing at a fixed
  // temporary name can neither stall the run nor take the picture elsewhere.
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot: cannot encode " + path);
    return false;
  }
  if (Result<void> written = AtomicFile::Write(path, png); !written) {
    Log::Error("screenshot: " + written.Error());
    return false;
  }
  Log::Info("screenshot " + path + " (" + std::to_string(width) + "x" + std::to_string(height) + ")");
  return true;
}

}  // namespace platform
