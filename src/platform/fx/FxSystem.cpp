/*
 * Keeps the lists of running effects and steps them each frame, particle systems before animators.
 * Effects join and leave by themselves as they are enabled and disabled, holding a pointer back to
 * this system.
 */
#include "platform/fx/FxSystem.h"

#include <algorithm>

#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleSystem.h"

namespace platform {

// An effect still joined gets its pointer cleared, so its later OnDisable does not call into a
// destroyed system.
FxSystem::~FxSystem() {
  for (ParticleSystem* p : particleSystems_) p->system_ = nullptr;
  for (Animator* a : animators_) a->system_ = nullptr;
}

FxSystem* FxSystem::Of(World& world) { return world.System<FxSystem>(); }

void FxSystem::Join(ParticleSystem& p) {
  if (std::find(particleSystems_.begin(), particleSystems_.end(), &p) == particleSystems_.end())
    particleSystems_.push_back(&p);
}
void FxSystem::Leave(ParticleSystem& p) { std::erase(particleSystems_, &p); }
void FxSystem::Join(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}
void FxSystem::Leave(Animator& a) { std::erase(animators_, &a); }

void FxSystem::OnAnimate(float deltaTime) {
  // Simulation calls no game code and changes no activation: the list stays put.
  for (ParticleSystem* p : particleSystems_) p->Simulate(deltaTime);
  animatorScratch_.assign(animators_.begin(), animators_.end());
  // An animator that left during the pass is still in the copy; the search compares pointers only
  // and skips it.
  for (Animator* a : animatorScratch_)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->Advance(deltaTime);
}

}  // namespace platform
