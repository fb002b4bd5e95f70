// The boost banner: its three fades each time it is shown, hiding itself at the end, and
// the banner of the boost HUD template.
#include "ui/BoostScript.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/scene/Spawn.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "gamesupport/GameHarness.h"

namespace platform::testing {
namespace {

// Puts a boost banner on a canvas, shows it and compares the alpha of its three images with a
// table of sampled moments. Banner builds the objects and keeps pointers to them, PlayTimeline
// steps the harness from one table row to the next, and ExpectAlpha judges each image. The second
// test spawns the boost_hud template instead and checks its references, its resting state and one
// showing.
constexpr float kFrame = 0.01f;
// No real alpha in the table is negative, so -1 cannot be mistaken for an expected value. It is
// copied and never computed, which is why ExpectAlpha can test for it with plain equality.
constexpr float kMoving = -1;  // in the table: between 0 and the image's peak, fading

// A resting banner (inactive, three transparent images) on a canvas.
struct Banner {
  explicit Banner(GameHarness& h) {
    SceneObject& canvas = h.Make("Canvas");
    canvas.Add<ui::Canvas>();
    // Created unborn so that the banner is already inactive and its script's three references are
    // filled when Awaken runs on the canvas below.
    SceneObject& b = h.world().CreateUnbornObject("Banner", &canvas);
    b.SetActive(false);
    script = &b.Add<BoostScript>();
    // The two arrays run in the same order: index i fills both the pointer the tests read and the
    // script's own slot for that image.
    ui::Image** images[] = {&first, &second, &three};
    Ref<ui::Image>* slots[] = {&script->first, &script->second, &script->three};
    for (int i = 0; i < 3; ++i) {
      auto& image = h.world().CreateUnbornObject("Image" + std::to_string(i), &b).Add<ui::Image>();
      image.SetAlpha(0);
      *images[i] = &image;
      *slots[i] = &image;
    }
    h.world().Awaken(canvas);
    object = &b;
  }
  SceneObject* object = nullptr;
  BoostScript* script = nullptr;
  ui::Image* first = nullptr;
  ui::Image* second = nullptr;
  ui::Image* three = nullptr;
};

// The peak matters only for a moving sample, which must keep 0.001 away from both ends: with a
// peak of 0.5, anything between 0.001 and 0.499 passes.
void ExpectAlpha(const ui::Image& image, float expected, float peak, const char* which) {
  if (expected == kMoving) {
    EXPECT_GT(image.Alpha(), 0.001f) << which;
    EXPECT_LT(image.Alpha(), peak - 0.001f) << which;
  } else {
    EXPECT_NEAR(image.Alpha(), expected, 1e-4f) << which;
  }
}

struct FadeSample {
  float time;  // seconds since the banner was shown
  float first, second, three;
  bool shown;
};

// first: in 0-0.3 to 0.5, out 0.5-0.8; second: in 0.2-0.5, out 0.7-1.0; three: in
// 0.4-0.7 to 1, out 1.7-2.2, then the banner hides.
const FadeSample kTimeline[] = {
    {0.1f, kMoving, 0, 0, true},    {0.4f, 0.5f, kMoving, 0, true},    {0.6f, kMoving, 0.5f, kMoving, true},
    {0.9f, 0, kMoving, 1, true},    {1.2f, 0, 0, 1, true},             {1.6f, 0, 0, 1, true},
    {1.9f, 0, 0, kMoving, true},    {2.15f, 0, 0, kMoving, true},      {2.3f, 0, 0, 0, false},
};

// Expects a banner that was activated just before the call. It steps by the difference between
// rows, 0.1 s to the first and 0.3 s more to the one at 0.4 s, so the table must stay in rising
// time order.
void PlayTimeline(GameHarness& h, Banner& b) {
  float t = 0;
  for (const FadeSample& s : kTimeline) {
    SCOPED_TRACE("at " + std::to_string(s.time) + " s");
    h.StepSeconds(s.time - t);
    t = s.time;
    ExpectAlpha(*b.first, s.first, 0.5f, "first");
    ExpectAlpha(*b.second, s.second, 0.5f, "second");
    ExpectAlpha(*b.three, s.three, 1, "three");
    EXPECT_EQ(b.object->ActiveSelf(), s.shown);
  }
}

TEST(BoostScript, EachShowingFadesTheThreeImagesInTurnAndHidesTheBanner) {
  GameHarness h(kFrame);
  Banner b(h);
  // Had the fades been running, the third image would stand at 1 after this second, so a sum of 0
  // shows that none began.
  h.StepSeconds(1);
  EXPECT_EQ(b.first->Alpha() + b.second->Alpha() + b.three->Alpha(), 0) << "nothing plays while it rests";
  // The second pass follows straight after the banner hid itself, with no reset by the test, so
  // anything left over from the first showing would upset its samples.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
    b.object->SetActive(true);
    PlayTimeline(h, b);
  }
}

TEST(BoostScript, TheBoostHudTemplateBannerRestsHiddenAndPlaysWhenShown) {
  GameHarness h(kFrame);
  auto tpl = Template::Load("boost_hud");
  ASSERT_TRUE(tpl) << tpl.Error();
  SceneObject& root = Spawn(*tpl.Value(), h.world());
  h.Step();
  SceneObject* banner = root.Find("Banner");
  ASSERT_TRUE(banner);
  auto* script = banner->Get<BoostScript>();
  ASSERT_TRUE(script && script->first && script->second && script->three);
  EXPECT_FALSE(banner->ActiveSelf());
  for (const auto* image : {&script->first, &script->second, &script->three}) {
    EXPECT_EQ((*image)->Alpha(), 0);
    EXPECT_TRUE((*image)->Owner().IsChildOf(*banner));
  }
  banner->SetActive(true);
  // One second falls in the third image's hold, between 0.7 and 1.7 s. The 1.3 s below bring the
  // total to 2.3 s, past the end of its fade at 2.2 s.
  h.StepSeconds(1);
  EXPECT_FLOAT_EQ(script->three->Alpha(), 1);
  h.StepSeconds(1.3f);
  EXPECT_FALSE(banner->ActiveSelf());
}

}  // namespace
}  // namespace platform::testing
