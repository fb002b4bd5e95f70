#include "platform/core/Mathf.h"

namespace platform {

namespace {

// One step of the closed-form critically damped spring, with the usual rational
// approximation of exp(-omega * dt). Returns the new value; updates velocity.
// `overshootGuard` stops the value from passing the target in one step.
template <class V>
V DampStep(V current, V target, V& velocity, float smoothTime, float dt, float (*dot)(V, V)) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  V change = current - target;
  V temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * e;
  V output = target + (change + temp) * e;
  if (dot(target - current, output - target) > 0) {
    output = target;
    velocity = (output - target) / (dt > 0 ? dt : 1.0f);
  }
  return output;
}

float FloatDot(float a, float b) { return a * b; }
float Vec3Dot(Vector3 a, Vector3 b) { return Vector3::Dot(a, b); }
float Vec2Dot(Vector2 a, Vector2 b) { return Vector2::Dot(a, b); }

}  // namespace

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  return DampStep<float>(current, target, velocity, smoothTime, dt, FloatDot);
}

Vector3 Mathf::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt) {
  return DampStep<Vector3>(current, target, velocity, smoothTime, dt, Vec3Dot);
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float dt) {
  return DampStep<Vector2>(current, target, velocity, smoothTime, dt, Vec2Dot);
}

}  // namespace platform
