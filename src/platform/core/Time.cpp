/*
 * Keeps frame time in one Clock held by the current Runtime. World::Step calls BeginFrame first,
 * then brackets each physics step with EnterPhysicsStep, which switches what DeltaTime returns.
 */
#include "platform/core/Time.h"

#include "platform/core/Runtime.h"

namespace platform {

namespace {
struct Clock {
  float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1;
  // Summed as doubles so small frame deltas aren't rounded away as the totals grow.
  double since = 0, unscaledSince = 0;
  uint64_t frame = 0;
  bool inPhysics = false;
};
Clock& Now() { return Runtime::Current().Get<Clock>(); }
}  // namespace

float Time::DeltaTime() {
  const Clock& c = Now();
  return c.inPhysics ? c.fixedDelta : c.delta;
}
float Time::UnscaledDeltaTime() { return Now().unscaledDelta; }
float Time::FixedDeltaTime() { return Now().fixedDelta; }
float Time::SinceStart() { return static_cast<float>(Now().since); }
double Time::SinceStartPrecise() { return Now().since; }
float Time::UnscaledSinceStart() { return static_cast<float>(Now().unscaledSince); }
uint64_t Time::FrameCount() { return Now().frame; }
float Time::Scale() { return Now().scale; }
void Time::SetScale(float scale) { Now().scale = scale < 0 ? 0 : scale; }
// A zero step would never drain World::Step's accumulator.
void Time::SetFixedDeltaTime(float seconds) { Now().fixedDelta = seconds > 0 ? seconds : 0.02f; }

void Time::BeginFrame(float unscaledDelta) {
  Clock& c = Now();
  c.unscaledDelta = unscaledDelta;
  // Uses the scale set before this frame; a later SetScale waits for the next: 0.02 s at scale 0.5
  // gives 0.01.
  c.delta = unscaledDelta * c.scale;
  c.since += c.delta;
  c.unscaledSince += unscaledDelta;
  ++c.frame;
}

void Time::EnterPhysicsStep(bool inside) { Now().inPhysics = inside; }

// Also restores scale and fixed step to their defaults.
void Time::Reset() { Now() = Clock{}; }

}  // namespace platform
