#include "platform/render/AutoQuality.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::testing {
namespace {

// A machine where each step takes a share of the frame away: step s costs `base` times
// the product of the first s factors.
double FrameMs(int step, double base) {
  static const double kFactor[] = {0.85, 0.85, 0.85, 0.85, 0.85, 0.8, 0.7, 0.6, 0.6};
  double ms = base;
  for (int s = 0; s < step && s < 9; ++s) ms *= kFactor[s];
  return ms;
}

TEST(AutoQuality, StepsDownUntilTheFrameFitsAndStaysThere) {
  struct Case {
    double baseMs;
    int minStep, maxStep;
  };
  for (const Case& c : std::vector<Case>{{20, 0, 0}, {40, 1, 2}, {80, 5, 7}, {240, AutoQuality::LastStep(), AutoQuality::LastStep()}}) {
    AutoQuality q;
    std::vector<int> steps;
    for (int f = 0; f < 3000; ++f) {
      q.AddFrame(FrameMs(q.Step(), c.baseMs));
      if (f >= 2000) steps.push_back(q.Step());
    }
    EXPECT_GE(q.Step(), c.minStep) << c.baseMs;
    EXPECT_LE(q.Step(), c.maxStep) << c.baseMs;
    for (int s : steps) EXPECT_EQ(s, steps.front()) << c.baseMs << ": settled, no swinging";
    {
      EXPECT_LE(FrameMs(q.Step(), c.baseMs), 1000.0 / 30 * AutoQuality::kDownAbove) << c.baseMs;
    }
  }
}

// A load that comes and goes: down while it lasts, back up to the richest step after.
TEST(AutoQuality, ComesBackUpWhenThereIsRoom) {
  AutoQuality q;
  for (int f = 0; f < 600; ++f) q.AddFrame(FrameMs(q.Step(), 60));
  const int loaded = q.Step();
  EXPECT_GE(loaded, 3);
  for (int f = 0; f < 3000; ++f) q.AddFrame(FrameMs(q.Step(), 15));
  EXPECT_EQ(q.Step(), 0);
}

// Right at the edge (a step up does not fit, the step below has room to spare) the step
// up is tried ever more rarely, down to once a minute, instead of every second.
TEST(AutoQuality, AStepUpThatDoesNotFitIsTriedEverMoreRarely) {
  AutoQuality q;
  // Step 0: 40 ms (over), step 1: 22 ms (well under).
  std::vector<int> ups;
  for (int f = 0; f < 20000; ++f) {
    int was = q.Step();
    q.AddFrame(q.Step() == 0 ? 40.0 : 22.0);
    if (q.Step() < was) ups.push_back(f);
  }
  ASSERT_GE(ups.size(), 4u);
  for (size_t i = 2; i < ups.size(); ++i) EXPECT_GE(ups[i] - ups[i - 1], ups[i - 1] - ups[i - 2]) << i;
  EXPECT_GE(ups.back() - ups[ups.size() - 2], AutoQuality::kLongestUpWait);
  EXPECT_LE(ups.size(), 16u);
}

TEST(AutoQuality, IgnoresLoadsAndPausesAndMapsStepsToSettings) {
  AutoQuality q;
  for (int f = 0; f < 100; ++f) q.AddFrame(f % 10 == 0 ? 2000.0 : 20.0);
  EXPECT_EQ(q.Step(), 0) << "frames over a quarter second are loads, not drawing";
  EXPECT_FALSE(q.AddFrame(0));
  EXPECT_FALSE(q.AddFrame(-1));

  for (int s = 0; s <= AutoQuality::LastStep(); ++s) {
    EXPECT_GE(AutoQuality::GrassStep(s), AutoQuality::GrassStep(s - 1));
    EXPECT_LE(AutoQuality::Samples(s, 4), AutoQuality::Samples(s - 1, 4));
    EXPECT_LE(AutoQuality::RenderScale(s), AutoQuality::RenderScale(s - 1));
  }
  EXPECT_EQ(AutoQuality::Samples(0, 4), 4);
  EXPECT_EQ(AutoQuality::RenderScale(0), 1.0f);
  EXPECT_EQ(AutoQuality::Samples(AutoQuality::LastStep(), 4), 1);
  EXPECT_EQ(AutoQuality::RenderScale(AutoQuality::LastStep()), 0.5f);
  EXPECT_EQ(AutoQuality::Samples(AutoQuality::LastStep() - 3, 1), 1) << "never more than the player's setting";
  // Contact shadows stay through the grass and multisampling steps and go at the lowest.
  for (int s = 0; s <= AutoQuality::LastStep(); ++s)
    EXPECT_EQ(AutoQuality::ContactShadows(s), AutoQuality::RenderScale(s) >= 1.0f) << "step " << s;
  EXPECT_TRUE(AutoQuality::ContactShadows(AutoQuality::LastStep() - AutoQuality::kScaleSteps));
  EXPECT_FALSE(AutoQuality::ContactShadows(AutoQuality::LastStep()));
}

}  // namespace
}  // namespace platform::testing
