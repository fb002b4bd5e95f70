#include "platform/render/AutoQuality.h"

#include <algorithm>

#include "platform/render/GrassLod.h"

namespace platform {

int AutoQuality::LastStep() { return GrassLod::kAutoSteps - 1 + kSampleSteps + kScaleSteps; }

int AutoQuality::GrassStep(int step) { return std::clamp(step, 0, GrassLod::kAutoSteps - 1); }

int AutoQuality::Samples(int step, int wanted) {
  int past = step - (GrassLod::kAutoSteps - 1);
  if (past <= 0) return wanted;
  return past == 1 ? std::min(wanted, 2) : 1;
}

float AutoQuality::RenderScale(int step) {
  int past = step - (GrassLod::kAutoSteps - 1 + kSampleSteps);
  return past <= 0 ? 1.0f : past == 1 ? 0.75f : 0.5f;
}

void AutoQuality::Reset() {
  smoothed_ = 0;
  samples_ = 0;
  step_ = 0;
  underFor_ = 0;
  upWait_ = kFirstUpWait;
  sinceUp_ = -1;
}

bool AutoQuality::AddFrame(double ms) {
  if (!(ms > 0) || ms > kIgnoreAboveMs) return false;
  // The mean of the frames since the last change for the first few, then a moving average
  // of about ten frames: a change is judged on its own frames only.
  ++samples_;
  double weight = std::max(1.0 / samples_, 0.1);
  smoothed_ += (ms - smoothed_) * weight;
  if (sinceUp_ >= 0) ++sinceUp_;
  if (samples_ < kSettleFrames) return false;

  if (smoothed_ > budgetMs_ * kDownAbove && step_ < LastStep()) {
    // Taken back soon after a step up: that step does not fit, wait longer before the next.
    if (sinceUp_ >= 0 && sinceUp_ < kProbationFrames) upWait_ = std::min(upWait_ * 2, kLongestUpWait);
    ++step_;
    sinceUp_ = -1;
    samples_ = 0;
    underFor_ = 0;
    return true;
  }
  underFor_ = smoothed_ < budgetMs_ * kUpBelow ? underFor_ + 1 : 0;
  if (underFor_ >= upWait_ && step_ > 0) {
    --step_;
    sinceUp_ = 0;
    samples_ = 0;
    underFor_ = 0;
    return true;
  }
  return false;
}

}  // namespace platform
