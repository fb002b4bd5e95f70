/*
 * Holds 8-bit RGBA pixels in memory, either filled with a colour, decoded from an image file or
 * generated from a pattern name. Every route ends in the same constructor, which fixes the size
 * and draws a serial number from a shared counter. Loading reports failure as a Result with a
 * message, while an unknown pattern name gives null.
 */
#include "platform/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/scene/AssetReader.h"

namespace platform {

namespace {

// Atomic, so textures made on different threads get different serials. Counting starts at 1, which
// leaves 0 free.
std::atomic<uint64_t> gTextureSerial{1};

// Clamps before scaling, as a value outside 0 to 1 would not fit a byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }


// Gives the same value from 0 to 1 for the same lattice point. The arithmetic is unsigned so that
// it may wrap, and the 24 bits kept fit a float exactly.
float Hash2(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / static_cast<float>(0xffffff);
}

// Tileable value noise on a `period`-cell lattice.
float ValueNoise(float x, float y, int period) {
  // Rounds down rather than towards zero, so -0.25 falls in cell -1 with a fraction of 0.75.
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Eases the fraction so the slope is zero at cell borders and no creases show; 0.25 becomes
  // about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  // The second modulo handles negative indices: with period 4, -1 maps to 3, and 4 maps to 0,
  // which makes opposite edges meet.
  auto at = [period](int i, int j) { return Hash2(((i % period) + period) % period, ((j % period) + period) % period); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

}  // namespace

// Sizes below 1 are raised to 1, so there is always a pixel for GetPixel to clamp to.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), serial_(gTextureSerial++) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + i);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  return std::make_shared<Texture>(width, height, fill);
}

// Coordinates outside the image read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Result<std::shared_ptr<Texture>> Texture::FromPngBytes(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return Failure{"image: empty or oversized data"};
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so a row is always w * 4 bytes.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return Failure{std::string("image: cannot decode (") + stbi_failure_reason() + ")"};
  // The limit is 67,108,864 pixels, for example 8192 x 8192, or 256 MiB as RGBA. The product is
  // taken in 64 bits so that it cannot overflow before the test.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > (1 << 26)) {
    stbi_image_free(data);
    return Failure{"image: unsupported size"};
  }
  auto t = std::make_shared<Texture>(w, h);
  // Files store the top row first.
  size_t row = static_cast<size_t>(w) * 4;
  // Copies the file's last row into row 0, so y = 0 is the bottom of the picture.
  for (int y = 0; y < h; ++y) std::copy_n(data + (h - 1 - y) * row, row, t->pixels_.begin() + y * row);
  stbi_image_free(data);
  return t;
}

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::string& asset) {
  auto bytes = AssetReader::Read(asset);
  if (!bytes) return Failure{"image: " + bytes.Error()};
  const std::string& b = bytes.Value();
  auto t = FromPngBytes(std::span(reinterpret_cast<const uint8_t*>(b.data()), b.size()));
  if (!t) return Failure{asset + ": " + t.Error()};
  return t;
}

// Each call makes a new texture with its own serial; nothing is cached here.
std::shared_ptr<Texture> Texture::Generated(const std::string& name) {
  if (name == "white") return Create(1, 1, Color::White());
  if (name == "black") return Create(1, 1, Color::Black());
  if (name == "checker") {
    auto t = Create(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Squares are 8 pixels wide: (8, 0) gives an odd sum and the light shade, (8, 8) an even
        // sum and the dark one.
        float v = ((x / 8 + y / 8) % 2) ? 0.85f : 0.55f;
        t->SetPixel(x, y, {v, v, v, 1});
      }
    t->smooth = false;
    return t;
  }
  if (name == "noise") {
    constexpr int kSize = 128;
    auto t = Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float u = x / static_cast<float>(kSize), v = y / static_cast<float>(kSize);
        // The weights add up to 1, so n stays within 0 to 1. Each layer's scale equals its period,
        // which lets the texture repeat without a seam.
        float n = 0.5f * ValueNoise(u * 4, v * 4, 4) + 0.3f * ValueNoise(u * 8, v * 8, 8) +
                  0.2f * ValueNoise(u * 32, v * 32, 32);
        // The grey runs from 0.675 to 1.025, and SetPixel clamps the part above 1 to white.
        float g = 0.85f + 0.35f * (n - 0.5f);
        t->SetPixel(x, y, {g, g, g, 1});
      }
    return t;
  }
  return nullptr;
}

}  // namespace platform
