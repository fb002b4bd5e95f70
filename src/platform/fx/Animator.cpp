/*
 * Plays a list of motions on an object and its descendants, keeping one Track of runtime state per
 * motion, matched by index. Enabling joins the world's FxSystem, records rest placements and
 * applies a zero-length step; FxSystem then calls Advance each frame until disabling leaves it.
 * Advance finds each target through Target, which caches the lookup, and writes local placement or
 * child activation.
 */
#include "platform/fx/Animator.h"

#include <algorithm>

#include "platform/fx/FxSystem.h"

namespace platform {

void Animator::Describe(Fields& f) {
  f.Field("speed", speed_);
  f.Field("motions", motions);
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

void Animator::OnEnable() {
  if (!system_) {
    system_ = FxSystem::Of(GetWorld());
    if (system_) system_->Join(*this);
  }
  playTime_ = 0;
  tracks_.resize(motions.size());
  for (size_t i = 0; i < motions.size(); ++i) {
    Track& t = tracks_[i];
    // -1 matches no child index, so ShowChild applies its choice again after every enable.
    t.shown = -1;
    SceneObject* target = Target(i);
    // Rest is recorded once and survives disabling, so a re-enabled pose starts from the first
    // placement, not from where the last run left it.
    if (target && !t.hasRest) {
      t.hasRest = true;
      t.restPosition = target->LocalPosition();
      t.restRotation = target->LocalRotation();
    }
  }
  Advance(0);  // poses start from rest and the right child shows from the first frame
}

void Animator::OnDisable() {
  if (system_) system_->Leave(*this);
  system_ = nullptr;
}

SceneObject* Animator::Target(size_t i) {
  Track& t = tracks_[i];
  if (SceneObject* o = t.target.Get()) return o;
  if (t.resolved && t.target.IsEmpty()) return nullptr;  // looked for before, not there
  const std::string& path = motions[i].target;
  SceneObject* o = path.empty() ? &Owner() : Owner().Find(path);
  t.target = Ref<SceneObject>(o);
  t.resolved = true;
  return o;
}

void Animator::Advance(float dt) {
  if (tracks_.size() != motions.size()) tracks_.resize(motions.size());
  playTime_ += dt * speed_;
  for (size_t i = 0; i < motions.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    Track& t = tracks_[i];
    SceneObject* target = Target(i);
    if (!target) continue;
    switch (m.kind) {
      case MotionKind::Spin: {
        float rate = m.degreesPerSecond * speed_ * (m.parameter.empty() ? 1.0f : GetFloat(m.parameter));
        if (rate * dt != 0)
          target->SetLocalRotation((target->LocalRotation() * Quaternion::AngleAxis(rate * dt, m.axis)).Normalized());
        break;
      }
      case MotionKind::Pose: {
        if (!t.hasRest) {
          t.hasRest = true;
          t.restPosition = target->LocalPosition();
          t.restRotation = target->LocalRotation();
        }
        // Smoothstep easing: with duration 2 and playTime_ 0.5, u is 0.25 and s about 0.156. A
        // duration of zero or less jumps to the end pose.
        float u = m.duration > 0 ? std::clamp(playTime_ / m.duration, 0.0f, 1.0f) : 1.0f;
        float s = u * u * (3.0f - 2.0f * u);
        target->SetLocalPosition(t.restPosition + m.offset * s);
        target->SetLocalRotation(t.restRotation * Quaternion::Euler(m.turn * s));
        break;
      }
      case MotionKind::ShowChild: {
        int count = static_cast<int>(target->ChildCount());
        // Without children the clamp below would get an upper bound of -1, under its lower one.
        if (count == 0) break;
        int k = std::clamp(GetInteger(m.parameter), 0, count - 1);
        if (k == t.shown) break;
        t.shown = k;
        for (int c = 0; c < count; ++c) target->Child(static_cast<size_t>(c))->SetActive(c == k);
        break;
      }
    }
  }
}

}  // namespace platform
