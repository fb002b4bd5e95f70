#pragma once
// Writes a PNG of the window's pixels as GL reads them (rows bottom first).
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Screenshot {
 public:
  // Turns bottom-first RGBA rows into top-first ones (the order image files use), in place.
  static void FlipRows(std::vector<uint8_t>& rgba, int width, int height);
  // `rgba` bottom row first; alpha is written opaque. False (logged) when the file cannot
  // be written; the file is written through a temporary and renamed into place.
  static bool WritePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba);
};

}  // namespace platform
