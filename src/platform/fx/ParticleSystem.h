#pragma once
// A particle effect on a scene object: emits world-space particles from the object's
// position (a burst at the start of each cycle, then a rate for its duration, repeating
// if looping),
// moves them under gravity and drag, and lets them fade and die. Simulated in the
// OnAnimate slot by scaled frame time; the renderer draws Particles(). Child systems (on
// child objects) play, stop and count as alive with it unless asked otherwise.
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/fx/FxRandom.h"
#include "platform/fx/Particle.h"

namespace platform {

class FxSystem;

enum class EmitShape { Sphere, Hemisphere, Cone };

class ParticleSystem : public Component {
 public:
  // Authored settings (the main module and friends). Ranges are (min, max).
  float duration = 1.0f;  // seconds of emission per cycle
  bool looping = false;
  bool playOnAwake = true;
  Vector2 startLifetime{1, 1};
  Vector2 startSpeed{2, 2};
  Vector2 startSize{0.2f, 0.2f};
  float gravity = 0;          // multiples of 9.81 m/s² downward
  float drag = 0;             // share of velocity lost per second
  float emissionRate = 10;    // particles per second while emitting
  int burstCount = 0;         // emitted at the start of every cycle
  int maxParticles = 1000;
  EmitShape shape = EmitShape::Cone;  // around the object's up axis
  float coneAngle = 25;       // degrees from the axis, Cone only
  float shapeRadius = 0;      // particles start this far (at most) from the object
  float endSize = 1;          // size at death as a factor of the start size
  bool fadeOut = true;        // alpha falls to 0 over the second half of a life
  float colorVariation = 0;   // brightness varies by up to this share per particle

  // The colour of particles emitted from now on (the clippings take the grass colour).
  Color StartColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }

  // Starts a cycle from the beginning. Its burst leaves with the next simulation step,
  // so settings made right after Play (a spawned effect's tint) apply to it. Nothing
  // happens while the system is not active and enabled.
  void Play(bool withChildren = true);
  // Stops emitting; live particles live out their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Emits `count` particles now, playing or not (bounded by maxParticles).
  void Emit(int count);
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  // Particles live or emission still pending (more to come from the rate or a later
  // cycle's burst), in this system and, if asked, in those of the active children.
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> Particles() const { return particles_; }
  // Seconds into the current cycle.
  float Time() const { return time_; }

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class FxSystem;
  void Simulate(float dt);
  void EmitOne();
  bool EmissionPending() const;
  template <class F>
  void ForChildren(F&& f) const;

  Color startColor_ = Color::White();
  std::vector<Particle> particles_;
  FxRandom random_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  bool burstDue_ = false;
  FxSystem* system_ = nullptr;
};

}  // namespace platform
