#pragma once
// Scalar helpers shared by the game: angles, clamping, move-towards and smooth-damp.
#include <algorithm>
#include <cmath>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace platform {

struct Mathf {
  static constexpr float kPi = 3.14159265358979f;
  static constexpr float kDeg2Rad = kPi / 180.0f;
  static constexpr float kRad2Deg = 180.0f / kPi;

  static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
  static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  // v wrapped into [0, length).
  static float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    return r >= length ? 0.0f : r;
  }
  // The shortest signed difference target - current, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
  }
  // Like MoveTowards, but along the shorter way round the circle.
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

  // Critically damped spring toward `target` reaching it in about `smoothTime` seconds.
  // `velocity` belongs to the caller and must be kept between frames. No speed limit.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
  // SmoothDamp on an angle in degrees, along the shorter way round.
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, dt);
  }
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt);
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt);
};

}  // namespace platform
