// The frame-rate text: the smoothed average from its start value, the figure rounded up,
// and F3 showing and hiding it.
#include "ui/ShowFPS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Input.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

// The average starts at 0 and moves a tenth of the way to the frame time in each frame. After one
// frame of 1/60 s it is 1/600, so the text reads 600. After 300 more the remaining error is a
// factor of 0.9 to the 300th, practically nothing.
TEST(ShowFPS, SettlesOnTheFrameRateFromFarTooHighAndRoundsUp) {
  // Rounded up: an average a hair under 1/60 s reads 61, as the figure is defined.
  struct Case {
    float frame;
    int low, high;
  };
  for (auto c : {Case{1.0f / 60, 60, 61}, Case{0.03f, 34, 34}, Case{0.1f, 10, 11}}) {
    SCOPED_TRACE(c.frame);
    GameHarness h(c.frame);
    SceneObject& o = h.Make("Fps");
    auto& text = o.Add<ui::Text>();
    auto& fps = o.Add<ShowFPS>();
    fps.fpsText = &text;
    h.Step();
    EXPECT_FLOAT_EQ(fps.deltaTime, c.frame * 0.1f);
    // The small subtraction keeps a float quotient a hair above a whole number, such as 600.0001,
    // from being rounded up to 601.
    EXPECT_EQ(text.GetText(), std::to_string(static_cast<int>(std::ceil(10 / c.frame - 1e-3f))));
    h.Step(300);
    EXPECT_NEAR(fps.deltaTime, c.frame, 1e-5f);
    int shown = std::stoi(text.GetText());
    EXPECT_EQ(shown, static_cast<int>(std::ceil(1 / fps.deltaTime)));
    EXPECT_GE(shown, c.low);
    EXPECT_LE(shown, c.high);
  }
}

TEST(ShowFPS, F3TogglesTheTextAndTheFigureGoesOn) {
  GameHarness h;
  SceneObject& o = h.Make("Fps");
  auto& text = o.Add<ui::Text>();
  auto& fps = o.Add<ShowFPS>();
  fps.fpsText = &text;
  h.Step(5);
  // The text starts shown, so the first press hides it. The last round leaves it hidden for the
  // 300 frames that follow.
  for (bool shown : {false, true, false}) {
    Input::SetKey("f3", true);
    h.Step();
    // The key is let go for a frame, so that every round is a new press.
    Input::SetKey("f3", false);
    h.Step();
    EXPECT_EQ(text.Enabled(), shown);
  }
  Input::Reset();
  h.Step(300);
  EXPECT_EQ(text.GetText(), std::to_string(static_cast<int>(std::ceil(1 / fps.deltaTime))))
      << "hidden, the figure is still kept up to date";
  EXPECT_NEAR(fps.deltaTime, 1.0f / 60, 1e-5f);
}

TEST(ShowFPS, TheTemplateStartsHiddenAndF3ShowsIt) {
  GameHarness h;
  SceneObject& o = Spawn(*Template::Load("fps_text").Value());
  auto* fps = o.FindInChildren<ShowFPS>();
  ASSERT_NE(fps, nullptr);
  ASSERT_TRUE(fps->fpsText);
  // The figure is written during these hidden frames too, so the text has content when F3 shows
  // it.
  h.Step(10);
  EXPECT_FALSE(fps->fpsText->Enabled());
  Input::SetKey("f3", true);
  h.Step();
  Input::Reset();
  EXPECT_TRUE(fps->fpsText->Enabled());
  EXPECT_FALSE(fps->fpsText->GetText().empty());
}

}  // namespace
}  // namespace platform::testing
