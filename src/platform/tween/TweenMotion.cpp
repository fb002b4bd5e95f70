/*
 * Turns a tween's progress into values on its target. Capture stores the start value in the
 * record; ApplyAt eases the fraction, mixes from that start towards the end value and writes the
 * result to the scene object or through the record's setter. Punch and shake have no end value:
 * they add an offset to the captured scale that is zero at both ends. Capture has to run before
 * the first ApplyAt, which relies on the stored start.
 */
#include "platform/tween/TweenMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Exact at both ends (a at 0, b at 1), unlike a + (b - a) * t.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }

Vector3 V3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
Color C4(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
Quaternion Q4(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
void Put(TweenValue& out, Vector3 a) { out = {{a.x, a.y, a.z, 0}}; }
void Put(TweenValue& out, Color c) { out = {{c.r, c.g, c.b, c.a}}; }
void Put(TweenValue& out, Quaternion q) { out = {{q.x, q.y, q.z, q.w}}; }

Vector3 MixV(Vector3 a, Vector3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

// Slerp that lets overshooting eases (Back, Elastic) swing past the ends; `b` is on a's side.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  // The ends are returned untouched, so a finished turn lands on the given rotation without
  // rounding from the sines.
  if (t == 0) return a;
  if (t == 1) return b;
  float d = Quaternion::Dot(a, b);
  // Below about 1.8 degrees between the quaternions sin(theta) is too close to 0 to divide by, so
  // a normalised straight mix stands in.
  if (d > 0.9995f)
    return Quaternion{Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t), Mix(a.w, b.w, t)}.Normalized();
  float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  float s = std::sin(theta);
  // For t above 1 the first weight turns negative, which carries the result past b; below 0 the
  // second one does the same past a.
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring segments join
// without a kink.
float Smooth(float u) { return (1 - std::cos(kPi * u)) / 2; }

// Punch: a push to the punch vector, then `vibrato` - 1 swings that alternate sides
// (the far side scaled by elasticity), shrinking linearly to rest.
Vector3 PunchKey(const TweenRecord& r, int j, int segments) {
  if (j <= 0 || j >= segments) return {};
  // Callers pass at least 2 segments, so the divisor is never 0. With vibrato 3 and elasticity 0.5
  // there are 4 segments, and keys 1 to 3 are 1, -0.33 and 0.33 times the punch vector.
  float decay = static_cast<float>(segments - j) / static_cast<float>(segments - 1);
  float side = j % 2 == 1 ? 1.0f : -r.elasticity;
  return r.amount * (side * decay);
}

Vector3 PunchOffset(const TweenRecord& r, float e) {
  // Overshooting eases leave 0..1; there the offset is simply zero, so the last step restores the
  // captured scale exactly.
  if (e >= 1 || e <= 0) return {};
  int segments = std::max(2, r.vibrato + 1);
  float x = e * static_cast<float>(segments);
  // For e just under 1 the product can round up to `segments`; the cap keeps k + 1 a valid key.
  // With 4 segments, e = 0.3 gives x = 1.2, so k = 1 and u = Smooth(0.2), about 0.095.
  int k = std::min(static_cast<int>(x), segments - 1);
  float u = Smooth(x - static_cast<float>(k));
  return MixV(PunchKey(r, k, segments), PunchKey(r, k + 1, segments), u);
}

// The state must not be 0, since the shifts would keep it there; the low bit set in NewRecord
// rules that out.
float NextUnit(uint32_t& s) {
  // xorshift32: the shake's own generator, so shakes never shift the game's random draws.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

Vector3 RandomDirection(uint32_t& s) {
  // An even z and an even angle spread the directions evenly over the sphere, without crowding at
  // the poles.
  float z = NextUnit(s) * 2 - 1, phi = NextUnit(s) * 2 * kPi;
  float rr = std::sqrt(std::max(0.0f, 1 - z * z));
  return {rr * std::cos(phi), rr * std::sin(phi), z};
}

// A direction within `degrees` of `axis` (a unit vector).
Vector3 DirectionNear(Vector3 axis, float degrees, uint32_t& s) {
  float cosMax = std::cos(std::clamp(degrees, 0.0f, 180.0f) * kPi / 180.0f);
  // Drawing the cosine evenly spreads directions evenly over the cap: 90 degrees gives cosMax 0, a
  // half sphere around the axis.
  float c = 1 - NextUnit(s) * (1 - cosMax);
  float sn = std::sqrt(std::max(0.0f, 1 - c * c));
  float phi = NextUnit(s) * 2 * kPi;
  // The helper must not be nearly parallel to the axis, or the cross product would be too short to
  // normalise.
  Vector3 helper = std::fabs(axis.x) < 0.9f ? Vector3::Right() : Vector3::Up();
  Vector3 b1 = Vector3::Cross(axis, helper).Normalized();
  Vector3 b2 = Vector3::Cross(axis, b1);
  return axis * c + (b1 * std::cos(phi) + b2 * std::sin(phi)) * sn;
}

// Shake: `vibrato` points at random directions, each turned away from the previous one
// by at most `randomness` degrees from straight back, then rest; with fade-out the
// points shrink linearly towards the end.
Vector3 ShakePoint(TweenRecord& r, int j, int segments) {
  // Each inner point draws random numbers and replaces lastDir, so points must be requested once
  // each and in rising order. Both ends are rest and draw nothing.
  if (j <= 0 || j >= segments) return {};
  Vector3 dir = j == 1 ? RandomDirection(r.rng) : DirectionNear(-r.lastDir, r.randomness, r.rng);
  r.lastDir = dir;
  // With vibrato 10 there are 11 segments, so point 1 has strength 10/10 and point 10 has 1/10.
  float amp = r.fadeOut ? static_cast<float>(segments - j) / static_cast<float>(segments - 1) : 1.0f;
  return Vector3::Scale(dir, r.amount) * amp;
}

Vector3 ShakeOffset(TweenRecord& r, float e) {
  if (e >= 1 || e <= 0) return {};
  int segments = std::max(1, r.vibrato) + 1;
  float x = e * static_cast<float>(segments);
  int k = std::min(static_cast<int>(x), segments - 1);
  // Passed points are not kept. A new loop (segment -1) or eased progress that falls back to an
  // earlier segment therefore starts a fresh series from rest.
  if (r.segment < 0 || k < r.segment) {
    r.segment = 0;
    r.segFrom = {};
    r.segTo = ShakePoint(r, 1, segments);
  }
  // A long frame can skip several segments; their points are still drawn, because each direction
  // builds on the one before.
  while (r.segment < k) {
    ++r.segment;
    r.segFrom = r.segTo;
    r.segTo = ShakePoint(r, r.segment + 1, segments);
  }
  return MixV(r.segFrom, r.segTo, Smooth(x - static_cast<float>(k)));
}

}  // namespace

void TweenMotion::Capture(TweenRecord& r, Object& target) {
  // Only the kinds that move an object are bound to a scene object.
  auto obj = [&target]() -> SceneObject& { return static_cast<SceneObject&>(target); };
  switch (r.kind) {
    case TweenKind::Position: Put(r.from, obj().Position()); break;
    case TweenKind::PositionAxis: {
      Vector3 p = obj().Position();
      r.from.v[0] = r.axis == 0 ? p.x : r.axis == 1 ? p.y : p.z;
      break;
    }
    case TweenKind::LocalScale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale: Put(r.from, obj().LocalScale()); break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation: {
      Quaternion q = r.kind == TweenKind::Rotation ? obj().Rotation() : obj().LocalRotation();
      Quaternion to = Q4(r.to);
      // q and -q are the same rotation, but mixing towards the one with a negative dot takes the
      // long way round. Flipping the stored end once here serves every later step.
      if (Quaternion::Dot(q, to) < 0) Put(r.to, Quaternion{-to.x, -to.y, -to.z, -to.w});
      Put(r.from, q);
      break;
    }
    case TweenKind::Float: r.from.v[0] = r.getFloat(); break;
    case TweenKind::Color: Put(r.from, r.getColor()); break;
    case TweenKind::Vector3: Put(r.from, r.getVector()); break;
  }
}

void TweenMotion::ApplyAt(TweenRecord& r, Object& target, float t, int loop) {
  // Odd Yoyo rounds mirror t before easing, so the way back retraces the same curve. At the end of
  // a Yoyo of 2, loop is 1 and t is 1, so the ease is evaluated at 0.
  bool back = r.loopType == LoopType::Yoyo && loop % 2 == 1;
  float e = Evaluate(r.ease, back ? 1 - t : t);
  auto obj = [&target]() -> SceneObject& { return static_cast<SceneObject&>(target); };
  switch (r.kind) {
    case TweenKind::Position: obj().SetPosition(MixV(V3(r.from), V3(r.to), e)); break;
    case TweenKind::PositionAxis: {
      // The position is read afresh on each step, so the other two axes keep whatever else moved
      // them.
      Vector3 p = obj().Position();
      float v = Mix(r.from.v[0], r.to.v[0], e);
      (r.axis == 0 ? p.x : r.axis == 1 ? p.y : p.z) = v;
      obj().SetPosition(p);
      break;
    }
    case TweenKind::LocalScale: obj().SetLocalScale(MixV(V3(r.from), V3(r.to), e)); break;
    case TweenKind::Rotation: obj().SetRotation(SlerpUnclamped(Q4(r.from), Q4(r.to), e)); break;
    case TweenKind::LocalRotation: obj().SetLocalRotation(SlerpUnclamped(Q4(r.from), Q4(r.to), e)); break;
    case TweenKind::Float: r.setFloat(Mix(r.from.v[0], r.to.v[0], e)); break;
    case TweenKind::Color: {
      Color a = C4(r.from), b = C4(r.to);
      r.setColor({Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)});
      break;
    }
    case TweenKind::Vector3: r.setVector(MixV(V3(r.from), V3(r.to), e)); break;
    case TweenKind::PunchScale: obj().SetLocalScale(V3(r.from) + PunchOffset(r, e)); break;
    case TweenKind::ShakeScale: obj().SetLocalScale(V3(r.from) + ShakeOffset(r, e)); break;
  }
}

}  // namespace platform
