/*
 * Holds one process-wide clock that World::Step advances through BeginFrame before any handler
 * runs. EnterPhysicsStep brackets each physics step, and DeltaTime() picks its value by that flag.
 */
#include "platform/core/Time.h"

namespace platform {

namespace {
struct Clock {
  float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, scale = 1;
  double since = 0, unscaledSince = 0;
  uint64_t frame = 0;
  bool inPhysics = false;
};
Clock gClock;
}  // namespace

float Time::DeltaTime() { return gClock.inPhysics ? gClock.fixedDelta : gClock.delta; }
float Time::UnscaledDeltaTime() { return gClock.unscaledDelta; }
float Time::FixedDeltaTime() { return gClock.fixedDelta; }
float Time::SinceStart() { return static_cast<float>(gClock.since); }
double Time::SinceStartPrecise() { return gClock.since; }
float Time::UnscaledSinceStart() { return static_cast<float>(gClock.unscaledSince); }
uint64_t Time::FrameCount() { return gClock.frame; }
float Time::Scale() { return gClock.scale; }
void Time::SetScale(float scale) { gClock.scale = scale < 0 ? 0 : scale; }
// Zero or negative input falls back to 0.02, so the physics loop always subtracts a positive step.
void Time::SetFixedDeltaTime(float seconds) { gClock.fixedDelta = seconds > 0 ? seconds : 0.02f; }

void Time::BeginFrame(float unscaledDelta) {
  gClock.unscaledDelta = unscaledDelta;
  // The scale is applied once here, so a later SetScale affects the next frame: 0.1 s at scale 0.5
  // advances game time by 0.05 s.
  gClock.delta = unscaledDelta * gClock.scale;
  gClock.since += gClock.delta;
  gClock.unscaledSince += unscaledDelta;
  ++gClock.frame;
}

void Time::EnterPhysicsStep(bool inside) { gClock.inPhysics = inside; }

void Time::Reset() { gClock = Clock{}; }

}  // namespace platform
