/*
 * Turns each call into a filled-in TweenRecord and returns a handle to it. The starters go through
 * Start, which gets a new record from the TweenSystem of the target's world; they then set the end
 * value and whatever else their kind needs. Nothing here reads the value being animated or changes
 * the target.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace platform {

namespace {

// Holds references only, so it is for use within the call that fills in the record.
struct Started {
  TweenSystem& system;
  TweenRecord& record;
};

// The system is found through the target's own world. Kill looks it up the same way and so
// searches where the tween was put.
Started Start(TweenKind kind, Object& target, float duration) {
  TweenSystem& s = TweenSystem::Of(TweenSystem::WorldOf(target));
  return {s, s.NewRecord(kind, target, duration)};
}

// A vector fills three of the four slots; the last is set to 0.
void Put(TweenValue& out, Vector3 a) { out = {{a.x, a.y, a.z, 0}}; }

TweenHandle Axis(SceneObject& target, int axis, float to, float duration) {
  auto [s, r] = Start(TweenKind::PositionAxis, target, duration);
  // The end coordinate goes into slot 0 whatever the axis is. MoveY to 5 stores axis 1 and to.v[0]
  // = 5.
  r.axis = axis;
  r.to.v[0] = to;
  return s.HandleOf(r);
}

TweenHandle Vec(TweenKind kind, SceneObject& target, Vector3 to, float duration) {
  auto [s, r] = Start(kind, target, duration);
  Put(r.to, to);
  return s.HandleOf(r);
}

TweenHandle Turn(TweenKind kind, SceneObject& target, Vector3 euler, float duration) {
  auto [s, r] = Start(kind, target, duration);
  // Storing the end as a quaternion keeps the final orientation but not the number of turns: 360
  // degrees about an axis ends like 0, and 270 like -90.
  Quaternion q = Quaternion::Euler(euler);
  r.to = {{q.x, q.y, q.z, q.w}};
  return s.HandleOf(r);
}

}  // namespace

TweenHandle Tween::Move(SceneObject& target, Vector3 to, float duration) {
  return Vec(TweenKind::Position, target, to, duration);
}
TweenHandle Tween::MoveX(SceneObject& target, float to, float duration) { return Axis(target, 0, to, duration); }
TweenHandle Tween::MoveY(SceneObject& target, float to, float duration) { return Axis(target, 1, to, duration); }
TweenHandle Tween::MoveZ(SceneObject& target, float to, float duration) { return Axis(target, 2, to, duration); }
TweenHandle Tween::Scale(SceneObject& target, Vector3 to, float duration) {
  return Vec(TweenKind::LocalScale, target, to, duration);
}
TweenHandle Tween::Rotate(SceneObject& target, Vector3 eulerTo, float duration) {
  return Turn(TweenKind::Rotation, target, eulerTo, duration);
}
TweenHandle Tween::LocalRotate(SceneObject& target, Vector3 eulerTo, float duration) {
  return Turn(TweenKind::LocalRotation, target, eulerTo, duration);
}

TweenHandle Tween::To(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
  auto [s, r] = Start(TweenKind::Float, target, duration);
  // The getter and setter are moved into the record and not called here, so the start value is not
  // fixed by this call.
  r.getFloat = std::move(get);
  r.setFloat = std::move(set);
  r.to.v[0] = to;
  return s.HandleOf(r);
}

TweenHandle Tween::To(Object& target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                      float duration) {
  auto [s, r] = Start(TweenKind::Color, target, duration);
  r.getColor = std::move(get);
  r.setColor = std::move(set);
  // The slots hold red, green, blue and alpha in that order.
  r.to = {{to.r, to.g, to.b, to.a}};
  return s.HandleOf(r);
}

TweenHandle Tween::To(Object& target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                      float duration) {
  auto [s, r] = Start(TweenKind::Vector3, target, duration);
  r.getVector = std::move(get);
  r.setVector = std::move(set);
  Put(r.to, to);
  return s.HandleOf(r);
}

TweenHandle Tween::PunchScale(SceneObject& target, Vector3 punch, float duration, int vibrato, float elasticity) {
  auto [s, r] = Start(TweenKind::PunchScale, target, duration);
  // The punch goes into amount and r.to is left alone, because the scale ends where it began and
  // there is no end value to give.
  r.amount = punch;
  r.vibrato = vibrato;
  // Held to 0..1: 1.5 becomes 1 and -0.2 becomes 0.
  r.elasticity = elasticity < 0 ? 0 : (elasticity > 1 ? 1 : elasticity);
  // Replaces the ease the record came with. A SetEase on the returned handle comes later and still
  // wins.
  r.ease = Ease::Linear;
  return s.HandleOf(r);
}

TweenHandle Tween::ShakeScale(SceneObject& target, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
  // One strength serves all three axes: 0.5 becomes (0.5, 0.5, 0.5).
  return ShakeScale(target, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakeScale(SceneObject& target, float duration, Vector3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  auto [s, r] = Start(TweenKind::ShakeScale, target, duration);
  // As with a punch, only the size of the offsets is stored and no end value.
  r.amount = strength;
  r.vibrato = vibrato;
  r.randomness = randomness;
  r.fadeOut = fadeOut;
  r.ease = Ease::Linear;
  return s.HandleOf(r);
}

int Tween::Kill(Object& target) { return TweenSystem::Of(TweenSystem::WorldOf(target)).KillTarget(target); }

}  // namespace platform
