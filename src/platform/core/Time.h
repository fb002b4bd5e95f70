#pragma once
// The game clock. The world advances it once per frame; inside physics steps DeltaTime()
// reads the fixed step, so code written against either works in both places.
#include <cstdint>

namespace platform {

class Time {
 public:
  static float DeltaTime();          // scaled frame time (the fixed step inside physics steps)
  static float UnscaledDeltaTime();
  // The fixed physics step in scaled game time: the world runs one step per this much
  // scaled time, so a time scale of 0 runs none.
  static float FixedDeltaTime();
  static float SinceStart();         // scaled seconds since the world started
  static double SinceStartPrecise();
  static float UnscaledSinceStart();
  static uint64_t FrameCount();
  static float Scale();
  static void SetScale(float scale);
  static void SetFixedDeltaTime(float seconds);

  // Driven by the world's frame loop only.
  static void BeginFrame(float unscaledDelta);
  static void EnterPhysicsStep(bool inside);
  static void Reset();
};

}  // namespace platform
