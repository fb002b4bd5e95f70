// The HUD sample scene: loads with every field known, and works headless through the
// pointer, keys and the joystick; in a window (under a virtual X server) it is drawn.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Input.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDir.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Slider.h"
#include "support/SceneHarness.h"

namespace platform::testing {
namespace {

// Every test gets its own harness with the sample scene loaded and one frame stepped, so bodies
// start from a running HUD. A failed load ends the test in SetUp, before its body runs.
class UiSample : public ::testing::Test {
 protected:
  void SetUp() override {
    auto status = h.world().System<SceneLoader>()->LoadFileNow(AssetDir::File("scenes/ui_sample.json").string());
    ASSERT_TRUE(status) << status.Error();
    h.Step();
  }
  SceneObject& Find(const char* path) {
    SceneObject* o = h.world().FindByPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  // Press and release are given a frame each, because both happening before one step would leave
  // only the released state to be seen. The centre is worked out before the press, so a widget
  // that hides itself still gets its release at the same point.
  void Tap(const char* path) {
    Vector2 at = Find(path).Get<ui::Rect>()->Box().Center();
    Input::SetPointer(at, true);
    h.Step();
    Input::SetPointer(at, false);
    h.Step();
  }
  SceneHarness h;
};

TEST_F(UiSample, ButtonsSlidersAndTheStickWorkWithPointerAndKeys) {
  SceneObject& panel = Find("HUD/Upgrade Panel");
  // The two sources are told apart only by their order on the HUD object: 0 is the click, 1 the
  // engine loop. Reordering them in the scene breaks this test.
  auto* click = Find("HUD").GetAll<AudioSource>()[0];
  auto* engine = Find("HUD").GetAll<AudioSource>()[1];
  auto* volume = Find("HUD/Upgrade Panel/Volume/Bar").Get<ui::Slider>();
  EXPECT_TRUE(engine->IsPlaying()) << "the engine loop plays on awake";
  EXPECT_TRUE(panel.ActiveSelf());

  // The greyed-out button has to be tapped first: once the Speed button has started the click
  // sound, silence could no longer be checked.
  Tap("HUD/Upgrade Panel/Blades/Buy");
  EXPECT_FALSE(click->IsPlaying()) << "a greyed-out button makes no sound";
  Tap("HUD/Upgrade Panel/Speed/Buy");
  EXPECT_TRUE(click->IsPlaying());
  EXPECT_FLOAT_EQ(volume->Value(), 1.0f);
  // Close and then Upgrade leave the panel open again, which the keyboard part relies on: its
  // Return must be what closes it.
  Tap("HUD/Upgrade Panel/Close");
  EXPECT_FALSE(panel.ActiveSelf());
  Tap("HUD/Upgrade");
  EXPECT_TRUE(panel.ActiveSelf());

  // Keyboard: the first focusable button in drawing order is the collection box, then Upgrade.
  for (const char* key : {"tab", "tab", "return"}) {
    Input::SetKey(key, true);
    h.Step();
    Input::SetKey(key, false);
    h.Step();
  }
  EXPECT_FALSE(panel.ActiveSelf()) << "Return on the focused Upgrade button toggled the panel";

  auto* stick = Find("HUD/Joystick").Get<ui::Joystick>();
  Input::SetPointer({200, 600}, true);
  h.Step();
  // The pointer moves 200 pixels right at the same height while held, so the stick must read fully
  // right.
  Input::SetPointer({200 + 200, 600}, true);
  h.Step();
  EXPECT_NEAR(stick->Direction().x, 1, 1e-4);
  Input::SetPointer({400, 600}, false);
  h.Step();
  EXPECT_EQ(stick->Direction(), Vector2(0, 0));
  // No step follows the key, so the stick has to take it into account when asked, not at the next
  // frame.
  Input::SetKey("up", true);
  EXPECT_EQ(stick->Direction(), Vector2(0, 1));

  // The rotation is copied before half a second of frames runs, then compared with the new one.
  Quaternion fan = Find("Container/Fan").LocalRotation();
  h.StepSeconds(0.5f);
  EXPECT_GT(Quaternion::Angle(fan, Find("Container/Fan").LocalRotation()), 30) << "the animator spins the fan";
  // The log is checked last, so errors from any earlier part of the test count too.
  for (const auto& line : h.log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

struct Shot {
  int w = 0, h = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> px{nullptr, stbi_image_free};
  Color At(int x, int y) const {
    // Rows are stored top to bottom with three bytes a pixel: in a 1280 wide image, (2, 1) starts
    // at byte (1280 + 2) * 3 = 3846.
    const stbi_uc* p = px.get() + (static_cast<size_t>(y) * w + x) * 3;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  template <class F>
  int Count(int x0, int y0, int x1, int y1, F&& is) const {
    // The far edges x1 and y1 are left out, so (28, 25, 82, 79) covers 54 x 54 pixels.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += is(At(x, y));
    return n;
  }
  // Almost white pixels: letters.
  int WhiteIn(int x0, int y0, int x1, int y1) const {
    return Count(x0, y0, x1, y1, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
  }
};

TEST(UiSampleScreenshot, TheHudIsDrawnInTheWindow) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  std::string shot = (dir.path() / "hud.png").string();
  // The display and desktop-bus libraries keep a few allocations to the end: not ours
  // for a sanitized build to report.
  std::string cmd = std::string("ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x720x24\" ") + MOWFIELD_BINARY +
                    " --scene " + MOWFIELD_SOURCE_DIR + "/assets/scenes/ui_sample.json --screenshot " + shot +
                    " --frames 5 --data-dir " + (dir.path() / "data").string() + " > " +
                    (dir.path() / "out.txt").string() + " 2>&1";
  // Starts as a failure so that the loop runs at least once; it stops at the first success, or
  // after three tries.
  int status = 1;
  for (int attempt = 0; attempt < 3 && status != 0; ++attempt) status = std::system(cmd.c_str());
  ASSERT_EQ(status, 0);
  Shot img;
  int channels = 0;
  // The final 3 forces RGB whatever the file holds, which the three-byte stride in At depends on.
  img.px.reset(stbi_load(shot.c_str(), &img.w, &img.h, &channels, 3));
  ASSERT_TRUE(img.px);
  ASSERT_EQ(img.w, 1280);

  Color upgrade = img.At(1080, 620), panel = img.At(640, 440);
  int gold = img.Count(28, 25, 82, 79, [](Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; });
  EXPECT_GT(gold, 54 * 54 / 3) << "the coin icon is gold";
  EXPECT_TRUE(upgrade.b > 0.85f && upgrade.r < 0.45f) << "the Upgrade button is blue";
  EXPECT_LT(panel.r + panel.g + panel.b, 0.6f) << "the upgrade panel is dark";
  EXPECT_GT(img.WhiteIn(90, 30, 210, 75), 150) << "the balance is written in white letters";
  EXPECT_GT(img.WhiteIn(1100, 625, 1240, 665), 150) << "the button's label is written";
}

}  // namespace
}  // namespace platform::testing
