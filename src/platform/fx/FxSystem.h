#pragma once
// The effects frame system: simulates every enabled particle system and advances every
// enabled animator in the OnAnimate slot (after tweens, so a tweened animator speed
// counts the same frame). The renderer reads ParticleSystems() to draw their particles.
#include <vector>

#include "platform/core/FrameSystem.h"

namespace platform {

class Animator;
class ParticleSystem;
class World;

class FxSystem : public FrameSystem {
 public:
  ~FxSystem() override;
  static FxSystem* Of(World& world);

  // Enabled particle systems on active objects, in the order they were enabled.
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
  const std::vector<Animator*>& Animators() const { return animators_; }

  void OnAnimate(float deltaTime) override;

 private:
  friend class ParticleSystem;
  friend class Animator;
  void Join(ParticleSystem& p);
  void Leave(ParticleSystem& p);
  void Join(Animator& a);
  void Leave(Animator& a);

  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Animator*> animators_;
  // A motion may activate or deactivate objects (ShowChild) and so change these lists
  // while they are walked; walking copies them into these, reused every frame.
  std::vector<Animator*> animatorScratch_;
};

}  // namespace platform
