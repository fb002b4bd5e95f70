// Renders scenes in a real window under a virtual X server and checks the pictures by
// their statistics: in the sandbox, sky above, lit boxes in their colours, grass where the
// field lies and paler stubble on the mown patch; in a scene of its own, a particle burst
// where it floats and not where a box hides it. Skips itself where xvfb-run is not
// installed.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "support/PlantedEntry.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

struct Image {
  int w = 0, h = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> px{nullptr, stbi_image_free};
  // Rows top first, as the file stores them.
  Color At(int x, int y) const {
    const stbi_uc* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
};

// Runs the game on `scene` for `frames` frames and loads its screenshot; the exit status.
int Shoot(const std::string& scene, const TempDir& dir, int frames, Image& image) {
  std::string shot = (dir.path() / "shot.png").string();
  // Leak checking stays off in the child: the GL driver and D-Bus keep allocations to the
  // end of the process that are not the game's (sanitizer builds would fail on them).
  std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" ") +
                    MOWFIELD_BINARY + " --scene " + scene + " --screenshot " + shot + " --frames " +
                    std::to_string(frames) + " --data-dir " + (dir.path() / "data").string() + " > " +
                    (dir.path() / "out.txt").string() + " 2>&1";
  int status = -1;
  // Parallel test runs can race for a display number; try again a couple of times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    status = std::system(cmd.c_str());
    if (status == 0) break;
  }
  int channels = 0;
  image.px.reset(stbi_load(shot.c_str(), &image.w, &image.h, &channels, 3));
  return status;
}

bool HasXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

bool IsGreen(Color c) { return c.g > c.r * 1.1f && c.g > c.b * 1.25f; }
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class SandboxScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HasXvfb()) return;
    dir_ = new TempDir();
    status_ = Shoot(std::string(MOWFIELD_SOURCE_DIR) + "/assets/scenes/sandbox.json", *dir_, 3, image_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!dir_) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(status_, 0) << "mowfield exited with " << status_;
    ASSERT_TRUE(image_.px) << "no screenshot written";
    ASSERT_EQ(image_.w, 1280);
    ASSERT_EQ(image_.h, 720);
    // The sandbox's camera, to find where things land on screen.
    Screen::SetSize(1280, 720);
    auto& o = h.Make("Main Camera");
    o.SetPosition({0, 9.5f, -25});
    o.SetEulerAngles({20, 0, 0});
    camera = &o.Add<Camera>();
    camera->fieldOfView = 55;
  }
  // The share of green pixels at the screen positions of these field points.
  double GreenShare(float x0, float x1, float z0, float z1, bool insideDisc) {
    int grass = 0, total = 0;
    for (float x = x0; x <= x1; x += 0.5f)
      for (float z = z0; z <= z1; z += 0.5f) {
        float dx = x + 4, dz = z + 10;
        bool inDisc = dx * dx + dz * dz < 3.0f * 3.0f;
        bool nearDisc = dx * dx + dz * dz < 4.5f * 4.5f;
        if (insideDisc ? !inDisc : nearDisc) continue;
        Vector3 s = camera->WorldToScreen({x, 0, z});
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= 1280 || s.y >= 720) continue;
        ++total;
        grass += IsGreen(image_.At(static_cast<int>(s.x), static_cast<int>(s.y))) ? 1 : 0;
      }
    EXPECT_GT(total, 20);
    return total ? static_cast<double>(grass) / total : 0;
  }
  // Mean brightness step between neighbouring pixels in a box around a screen point:
  // blades make a busy picture, a bare plane or the sky a smooth one.
  float Busyness(Vector3 s) const {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(s.y) - 20; y < static_cast<int>(s.y) + 20; ++y)
      for (int x = static_cast<int>(s.x) - 40; x < static_cast<int>(s.x) + 40; ++x) {
        sum += std::abs(Luma(image_.At(x + 1, y)) - Luma(image_.At(x, y)));
        ++n;
      }
    return sum / n;
  }
  Color Mean(float x0, float x1, float z0, float z1, float radius) {
    Color sum;
    int n = 0;
    for (float x = x0; x <= x1; x += 0.25f)
      for (float z = z0; z <= z1; z += 0.25f) {
        float dx = x + 4, dz = z + 10;
        if (radius > 0 && dx * dx + dz * dz > radius * radius) continue;
        Vector3 s = camera->WorldToScreen({x, 0, z});
        sum = sum + image_.At(static_cast<int>(s.x), static_cast<int>(s.y));
        ++n;
      }
    return sum * (1.0f / std::max(n, 1));
  }

  static TempDir* dir_;
  static int status_;
  static Image image_;
  SceneHarness h;
  Camera* camera = nullptr;
};

TempDir* SandboxScreenshot::dir_ = nullptr;
int SandboxScreenshot::status_ = -1;
Image SandboxScreenshot::image_;

TEST_F(SandboxScreenshot, PictureIsNotBlankAndHasSkyAbove) {
  double sum = 0, sum2 = 0;
  for (int y = 0; y < 720; y += 4)
    for (int x = 0; x < 1280; x += 4) {
      Color c = image_.At(x, y);
      double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      sum += l;
      sum2 += l * l;
    }
  double n = (720 / 4) * (1280 / 4);
  double sd = std::sqrt(sum2 / n - (sum / n) * (sum / n));
  EXPECT_GT(sd, 0.05) << "a flat picture";
  for (int x = 40; x < 1280; x += 200) {
    Color c = image_.At(x, 20);
    EXPECT_GT(c.b, c.r) << "sky at the top, x " << x;
    EXPECT_GT(c.b, 0.6f) << x;
  }
}

TEST_F(SandboxScreenshot, GrassCoversTheFieldAndTheMownPatchIsStubble) {
  // Multisampled blade edges blend with the ground between blades, so a few sampled pixels
  // along the field's far edge read as less than green.
  EXPECT_GT(GreenShare(-15, 15, -18, 15, false), 0.85);
  // Blades, not just a green floor: the field is busy where the sky is smooth.
  float field = Busyness(camera->WorldToScreen({6, 0, -12}));
  float sky = Busyness({640, 60, 0});
  EXPECT_GT(field, 0.02f) << "field " << field << ", sky " << sky;
  EXPECT_LT(sky, 0.01f);
  // Beyond the field's sides the ground shows, not grass blades reaching out.
  Vector3 s = camera->WorldToScreen({0, 0, 40});
  EXPECT_LT(s.y, 260) << "the far edge sits high on the screen";
  Color uncut = Mean(-14, -8, -16, -13, 0);
  Color stubble = Mean(-6, -2, -12, -8, 2.0f);
  EXPECT_GT(stubble.r / stubble.g, uncut.r / uncut.g + 0.05) << "stubble is paler and yellower than uncut grass";
}

TEST_F(SandboxScreenshot, BoxesShowTheirMaterialColours) {
  // Tops of the blue crate and the red crate.
  Vector3 blue = camera->WorldToScreen({7, 1.5f, -3});
  Color b = image_.At(static_cast<int>(blue.x), static_cast<int>(blue.y));
  EXPECT_GT(b.b, b.r + 0.15f);
  EXPECT_GT(b.b, b.g);
  Vector3 red = camera->WorldToScreen({2.5f, 1.5f, 9});  // its front face's middle
  Color r = image_.At(static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_GT(r.r, r.g + 0.2f);
  EXPECT_GT(r.r, r.b + 0.2f);
}

// A magenta burst floats in front of a grey backdrop, straight ahead of the camera;
// a second one sits behind a box on the left, where nothing of it may show.
constexpr const char* kParticleScene = R"({
  "objects": [
    {"name": "Main Camera", "position": [0, 1, -5],
     "components": [{"type": "Camera", "fields": {"isMain": true, "fieldOfView": 55}}]},
    {"name": "Backdrop", "position": [0, 1, 6], "components": [
      {"type": "MeshHolder", "fields": {"primitive": "box", "size": [12, 8, 0.2]}},
      {"type": "MeshDrawer", "fields": {"color": [0.5, 0.5, 0.5, 1]}}]},
    {"name": "Screen", "position": [-2.5, 1, 0], "components": [
      {"type": "MeshHolder", "fields": {"primitive": "box", "size": [1.5, 1.5, 0.3]}},
      {"type": "MeshDrawer", "fields": {"color": [0.9, 0.9, 0.9, 1]}}]},
    {"name": "Burst", "position": [0, 1, 0], "components": [
      {"type": "ParticleSystem", "fields": {"looping": false, "emissionRate": 0, "burstCount": 200,
        "startSpeed": [0, 0], "startLifetime": [10, 10], "startSize": [0.12, 0.12], "shape": "Sphere",
        "shapeRadius": 0.6, "startColor": [1, 0, 1, 1]}}]},
    {"name": "Hidden burst", "position": [-4, 1, 3], "components": [
      {"type": "ParticleSystem", "fields": {"looping": false, "emissionRate": 0, "burstCount": 100,
        "startSpeed": [0, 0], "startLifetime": [10, 10], "startSize": [0.12, 0.12], "shape": "Sphere",
        "shapeRadius": 0.3, "startColor": [1, 0, 1, 1]}}]}
  ]
})";

bool IsMagenta(Color c) { return c.r > 0.55f && c.b > 0.55f && c.g < 0.3f; }

class ParticleScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HasXvfb()) return;
    dir_ = new TempDir();
    std::string scene = (dir_->path() / "particles.json").string();
    std::ofstream(scene) << kParticleScene;
    status_ = Shoot(scene, *dir_, 5, image_);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    if (!dir_) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(status_, 0) << "mowfield exited with " << status_;
    ASSERT_TRUE(image_.px) << "no screenshot written";
    ASSERT_EQ(image_.w, 1280);
    ASSERT_EQ(image_.h, 720);
    Screen::SetSize(1280, 720);
    auto& o = h.Make("Main Camera");
    o.SetPosition({0, 1, -5});
    camera = &o.Add<Camera>();
    camera->fieldOfView = 55;
  }

  static TempDir* dir_;
  static int status_;
  static Image image_;
  SceneHarness h;
  Camera* camera = nullptr;
};

TempDir* ParticleScreenshot::dir_ = nullptr;
int ParticleScreenshot::status_ = -1;
Image ParticleScreenshot::image_;

TEST_F(ParticleScreenshot, BurstShowsWhereItFloatsAndNotBehindTheBox) {
  Vector3 burst = camera->WorldToScreen({0, 1, 0});
  // The burst's ball, widened by a sprite and a little blur at its edge.
  float reach = camera->WorldToScreen({0.6f + 0.15f, 1, 0}).x - burst.x;
  Vector3 lo = camera->WorldToScreen({-2.5f - 0.75f, 1 + 0.75f, -0.15f});
  Vector3 hi = camera->WorldToScreen({-2.5f + 0.75f, 1 - 0.75f, -0.15f});
  int inBall = 0, behindBox = 0, elsewhere = 0, ballPixels = 0;
  for (int y = 0; y < image_.h; ++y)
    for (int x = 0; x < image_.w; ++x) {
      float dx = x - burst.x, dy = y - burst.y;
      bool ball = dx * dx + dy * dy < reach * reach;
      bool box = x > lo.x && x < hi.x && y > lo.y && y < hi.y;
      ballPixels += ball ? 1 : 0;
      if (!IsMagenta(image_.At(x, y))) continue;
      (ball ? inBall : box ? behindBox : elsewhere) += 1;
    }
  EXPECT_GT(inBall, ballPixels / 3) << "the burst covers much of its ball";
  EXPECT_EQ(behindBox, 0) << "sprites are depth-tested against the box in front of them";
  EXPECT_EQ(elsewhere, 0) << "no sprite lands outside its burst";
  // The box itself still shows (particles write no colour where they are hidden).
  Color boxMiddle = image_.At(static_cast<int>((lo.x + hi.x) / 2), static_cast<int>((lo.y + hi.y) / 2));
  EXPECT_GT(boxMiddle.g, 0.5f);
}

// The picture goes through a temporary name that is made fresh, never one fixed beside
// the file: whatever stands at FILE.tmp is neither written through nor waited on.
TEST(Screenshot, WhatStandsAtTheTemporaryNameIsLeftAloneAndThePictureLands) {
  for (const PlantedCase& c : PlantedCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir, outside;
    const std::string shot = (dir.path() / "shot.png").string();
    PlantedEntry planted(shot + ".tmp", c.kind, outside.path());
    ASSERT_TRUE(planted.Made());
    const ChildEnd end = RunInChild(
        [&] { return Screenshot::WritePng(shot, 2, 1, {255, 0, 0, 0, 0, 0, 255, 0}); }, std::chrono::seconds(10));
    EXPECT_EQ(end, ChildEnd::Passed) << (end == ChildEnd::TimedOut ? "blocked" : "not written");
    EXPECT_EQ(planted.Damage(), "");
    Image image;
    int channels = 0;
    image.px.reset(stbi_load(shot.c_str(), &image.w, &image.h, &channels, 3));
    ASSERT_TRUE(image.px) << "no picture at " << shot;
    EXPECT_EQ(image.w, 2);
    EXPECT_EQ(image.At(0, 0), (Color{1, 0, 0, 1}));
  }
}

}  // namespace
}  // namespace platform::testing
