/*
 * Builds small PNGs in memory, decodes them through the texture loader and reads pixels back,
 * which pins down the row order, edge clamping and colour values. Bad input must come back as an
 * error result with a readable message. The last test works on a texture made in code, where
 * writes outside the image are dropped and applying raises the version.
 */
#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <vector>

#include "platform/core/Log.h"

namespace platform::testing {
namespace {

// The writer may hand over the PNG in several chunks, so the callback appends to the vector passed
// as its context.
std::vector<uint8_t> Png(int w, int h, const std::vector<uint8_t>& topFirstRgba) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, topFirstRgba.data(), w * 4);
  return out;
}

TEST(Texture, PngRowZeroIsTheBottomRow) {
  // 2 x 2: top row red, green; bottom row blue, white (file order is top first).
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  auto decoded = Texture::FromPngBytes(Png(2, 2, px));
  ASSERT_TRUE(decoded) << decoded.Error();
  const auto& t = decoded.Value();
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(t->GetPixel(1, 0), (Color{1, 1, 1, 128 / 255.0f}));
  EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->GetPixel(1, 1), (Color{0, 1, 0, 1}));
  // Outside the image: the nearest edge pixel (the grass grid formula can reach one past).
  EXPECT_EQ(t->GetPixel(2, 0), t->GetPixel(1, 0));
  // x = -3 clamps to 0 and y = 5 clamps to 1, giving the red top left pixel.
  EXPECT_EQ(t->GetPixel(-3, 5), t->GetPixel(0, 1));
  // The game's conversion of a read pixel.
  Color lin = Color{0.5f, 0.5f, 0.5f, 0.5f}.Linear();
  // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4 = 0.2140, while alpha stays linear.
  EXPECT_NEAR(lin.r, 0.2140f, 1e-4f);
  EXPECT_EQ(lin.a, 0.5f);
}

TEST(Texture, BadDataIsAnErrorNotACrash) {
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  auto decoded = Texture::FromPngBytes(junk);
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.Error().find("cannot decode"), std::string::npos);
  EXPECT_FALSE(Texture::FromPngBytes({}));
  auto missing = Texture::LoadPng("textures/no-such-file.png");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("no-such-file.png"), std::string::npos) << "the failure names the file";
}

TEST(Texture, SetPixelIgnoresOutsideAndApplyBumpsTheVersion) {
  Texture t(4, 3, Color::Black());
  uint64_t v = t.Version();
  t.SetPixel(3, 2, {1, 0.5f, 0, 1});
  t.SetPixel(4, 0, Color::White());  // outside: no effect, no crash
  t.Apply();
  EXPECT_GT(t.Version(), v);
  // 0.5 * 255 = 127.5 is no whole byte, so one 8-bit step of error is allowed.
  EXPECT_NEAR(t.GetPixel(3, 2).g, 0.5f, 1.0f / 255);
  // A write clamped the way reads are would have turned this edge pixel white.
  EXPECT_EQ(t.GetPixel(3, 0), Color::Black());
  for (const char* name : {"white", "black", "checker", "noise"}) EXPECT_NE(Texture::Generated(name), nullptr) << name;
  EXPECT_EQ(Texture::Generated("nope"), nullptr);
}

}  // namespace
}  // namespace platform::testing
