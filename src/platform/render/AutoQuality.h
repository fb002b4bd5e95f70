#pragma once
// The automatic grass quality: watches the frame time and picks a step of a ladder, from
// the richest look (0) down, to hold a frame rate. The first steps thin the far grass
// (GrassLod::AutoParams); past them the scene's multisampling comes down, then its
// resolution (and with it the contact shadows). Moves one step at a time, down when the
// smoothed frame time is over the budget, up only when it has stayed well under it for a
// while; a step up that has to be taken back doubles the wait before the next try, so it
// settles instead of swinging.
// Pure arithmetic on the frame times it is given: nothing here reads a clock.
#include <cstdint>

namespace platform {

class AutoQuality {
 public:
  static constexpr int kSampleSteps = 2;  // multisampling halved, then off
  static constexpr int kScaleSteps = 2;   // three quarters, then half of the resolution
  static int LastStep();

  explicit AutoQuality(double budgetMs = 1000.0 / 30.0) : budgetMs_(budgetMs) {}

  // One drawn frame of `ms`. Returns true when the step changed.
  bool AddFrame(double ms);
  int Step() const { return step_; }
  double SmoothedMs() const { return smoothed_; }
  void Reset();

  // What a step means.
  static int GrassStep(int step);
  // The most samples a pixel the step allows (of `wanted`).
  static int Samples(int step, int wanted);
  static float RenderScale(int step);
  // Whether contact shadows are drawn: they go with the first cut of the resolution.
  static bool ContactShadows(int step) { return RenderScale(step) >= 1.0f; }

  // Tuning, exposed for tests.
  static constexpr double kDownAbove = 1.04;  // of the budget
  static constexpr double kUpBelow = 0.72;    // of the budget
  static constexpr int kSettleFrames = 12;    // after a change, before judging again
  static constexpr int kFirstUpWait = 45;     // frames under kUpBelow before stepping up
  static constexpr int kLongestUpWait = 1800;
  static constexpr int kProbationFrames = 150;  // a step down this soon after a step up takes it back
  static constexpr double kIgnoreAboveMs = 250;  // loads and pauses, not the drawing

 private:
  double budgetMs_;
  double smoothed_ = 0;
  int samples_ = 0;    // since the last change
  int step_ = 0;
  int underFor_ = 0;   // frames with the smoothed time under kUpBelow
  int upWait_ = kFirstUpWait;
  int sinceUp_ = -1;   // frames since the last step up, -1 when the last change was down
};

}  // namespace platform
