/*
 * Emits, moves and retires the particles of one effect. Enabling joins FxSystem, which then calls
 * Simulate each frame; Play only arms the cycle and its burst, and the next Simulate with a
 * positive time step carries them out. Simulate moves existing particles before it emits, so those
 * it creates stay at their birth place until the next step. Births go through Emit, which enforces
 * maxParticles. Disabling drops all particles and leaves FxSystem.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/fx/FxSystem.h"

namespace platform {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.017453292f;
constexpr std::array<EnumName, 3> kShapes{{{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}}};
}  // namespace

void ParticleSystem::Describe(Fields& f) {
  f.Field("duration", duration);
  f.Field("looping", looping);
  f.Field("playOnAwake", playOnAwake);
  f.Field("startLifetime", startLifetime);
  f.Field("startSpeed", startSpeed);
  f.Field("startSize", startSize);
  f.Field("startColor", startColor_);
  f.Field("gravity", gravity);
  f.Field("drag", drag);
  f.Field("emissionRate", emissionRate);
  f.Field("burstCount", burstCount);
  f.Field("maxParticles", maxParticles);
  f.Field("shape", shape, kShapes);
  f.Field("coneAngle", coneAngle);
  f.Field("shapeRadius", shapeRadius);
  f.Field("endSize", endSize);
  f.Field("fadeOut", fadeOut);
  f.Field("colorVariation", colorVariation);
}

// Skips this system if the search returns it. Callbacks pass false for withChildren, so a visited
// child does not start a search of its own.
template <class F>
void ParticleSystem::ForChildren(F&& f) const {
  for (ParticleSystem* child : Owner().FindAllInChildren<ParticleSystem>())
    if (child != this) f(*child);
}

void ParticleSystem::OnEnable() {
  if (!system_) {
    system_ = FxSystem::Of(GetWorld());
    if (system_) system_->Join(*this);
  }
  if (playOnAwake) Play(false);  // each child plays on its own awakening
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  burstDue_ = false;
  particles_.clear();
  if (system_) system_->Leave(*this);
  system_ = nullptr;
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) ForChildren([](ParticleSystem& c) { c.Play(false); });
  // Children were started above, so they play even when this system cannot.
  if (!Enabled() || IsBeingDestroyed() || !Owner().ActiveInHierarchy()) return;
  if (!system_) {
    system_ = FxSystem::Of(GetWorld());
    if (system_) system_->Join(*this);
  }
  playing_ = true;
  burstDue_ = true;
  time_ = 0;
  emitDebt_ = 0;
  // Reserving up front avoids reallocation during emission; a negative maxParticles would
  // otherwise turn into a huge size.
  particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (withChildren) ForChildren([clear](ParticleSystem& c) { c.Stop(false, clear); });
  playing_ = false;
  burstDue_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) ForChildren([](ParticleSystem& c) { c.Clear(false); });
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (!Enabled() || !Owner().ActiveInHierarchy()) return;
  // Births beyond the cap are dropped, not postponed: with 998 of 1000 live, a count of 5 adds 2.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  const Quaternion rot = Owner().Rotation();
  Vector3 dir;
  switch (shape) {
    case EmitShape::Sphere:
      dir = random_.OnSphere();
      break;
    case EmitShape::Hemisphere:
      dir = random_.OnSphere();
      dir.y = std::abs(dir.y);
      break;
    case EmitShape::Cone: {
      // Uniform over the spherical cap within coneAngle of +y.
      float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDegToRad);
      // Equal slices of a sphere's height have equal area, so a uniform y gives uniform
      // directions. A coneAngle of 60 makes cosMax 0.5 and y range from 0.5 to 1.
      float y = 1.0f - random_.Unit() * (1.0f - cosMax);
      float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
      float a = random_.Range(0.0f, 6.2831853f);
      dir = {r * std::cos(a), y, r * std::sin(a)};
      break;
    }
  }
  Particle p;
  p.position = Owner().Position() + rot * (random_.InBall() * shapeRadius);
  p.velocity = rot * dir * random_.Range(startSpeed.x, startSpeed.y);
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-3f, random_.Range(startLifetime.x, startLifetime.y));
  p.startSize = random_.Range(startSize.x, startSize.y);
  p.size = p.startSize;
  Color c = startColor_;
  if (colorVariation > 0) {
    // One factor for all three channels changes brightness, not hue, until a channel clamps; a
    // variation of 0.2 gives 0.8 to 1.2.
    float k = 1.0f + random_.Range(-colorVariation, colorVariation);
    c = {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
  }
  p.startColor = c;
  p.color = c;
  particles_.push_back(p);
}

// A looping system with a rate or burst stays pending until stopped; a one-shot burst counts only
// until it is fired.
bool ParticleSystem::EmissionPending() const {
  if (!playing_) return false;
  if (burstDue_ && burstCount > 0) return true;
  if (looping) return emissionRate > 0 || burstCount > 0;
  return emissionRate > 0 && time_ < duration;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!particles_.empty() || EmissionPending()) return true;
  if (!withChildren) return false;
  bool alive = false;
  ForChildren([&alive](const ParticleSystem& c) { alive = alive || c.IsAlive(false); });
  return alive;
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Age and move what lives; the dead are swapped out (draw order does not matter).
  const float fall = gravity * kGravity * dt;
  // Clamped so strong drag stops a particle instead of reversing it: drag 3 with dt 0.5 would give
  // -0.5.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, because the particle moved into this slot has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= fall;
    p.velocity *= keep;
    p.position += p.velocity * dt;
    float t = p.age / p.lifetime;
    p.size = p.startSize * (1.0f + (endSize - 1.0f) * t);
    p.color = p.startColor;
    if (fadeOut && t > 0.5f) p.color.a = p.startColor.a * (1.0f - (t - 0.5f) * 2.0f);
    ++i;
  }
  if (!playing_) return;
  if (burstDue_) {
    burstDue_ = false;
    Emit(burstCount);
  }
  // Emission over this frame's share of the cycle; a looping system starts its next
  // cycle (and burst) where the last one ended.
  float remaining = dt;
  while (remaining > 0 && playing_) {
    // The minimum cycle length lets a looping system with zero duration use up time on each pass,
    // so the loop ends.
    float span = looping ? std::min(remaining, std::max(1e-3f, duration) - time_) : std::min(remaining, duration - time_);
    if (span > 0) {
      // The fraction carries over between frames: at rate 10 and steps of 0.016 the debt grows by
      // 0.16, so the seventh step emits one particle and keeps 0.12.
      emitDebt_ += emissionRate * span;
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Emit(n);
      time_ += span;
      remaining -= span;
    }
    if (time_ >= duration) {
      if (!looping) {
        playing_ = false;
        break;
      }
      // A step can cross cycles: with duration 1, time_ 0.9 and dt 0.3, it emits for 0.1, wraps,
      // bursts, then emits for the remaining 0.2.
      time_ = 0;
      Emit(burstCount);
    } else if (span <= 0) {
      break;
    }
  }
}

}  // namespace platform
