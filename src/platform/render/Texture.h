#pragma once
// An RGBA8 image for materials: loaded from PNG or made in code. The pixels stay readable
// on the CPU (GetPixel) and are sent to the GPU again after Apply().
// Rows are stored bottom first: row 0 is the image's bottom row, as texture coordinates
// and GetPixel count them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Result.h"

namespace platform {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // A `width` x `height` image filled with `fill` (sizes below 1 become 1).
  Texture(int width, int height, Color fill = Color::White());
  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::White());
  // A PNG below the asset root ("textures/grass.png"). Not logged here: the caller
  // knows which field asked for it.
  static Result<std::shared_ptr<Texture>> LoadPng(const std::string& asset);
  static Result<std::shared_ptr<Texture>> FromPngBytes(std::span<const uint8_t> bytes);
  // Made in code by name: "white", "black", "checker", "noise" (soft value noise, for
  // ground variation); null for other names.
  static std::shared_ptr<Texture> Generated(const std::string& name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Colour as stored (gamma space), 0..1. Coordinates outside the image are clamped to
  // the nearest edge pixel.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Marks the pixels as changed so the renderer sends them again.
  void Apply() { ++version_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

  // Sampling: bilinear (with mipmaps) or nearest; repeat or clamp at the edges.
  bool smooth = true;
  bool repeat = true;

  uint64_t Version() const { return version_; }
  uint64_t Serial() const { return serial_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t serial_;
};

}  // namespace platform
