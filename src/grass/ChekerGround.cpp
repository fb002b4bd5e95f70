/*
 * OnStart finds the audio source and the Character above this object; each physics step then stops
 * the sound, leaves it alone or gives it a clip, depending on speed, boost and one ray cast.
 */
#include "grass/ChekerGround.h"

#include "platform/core/Layers.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "vehicle/Character.h"

using namespace platform;

namespace {

// Layer 6 gives 64 and layer 8 gives 256; the ray ignores other layers.
constexpr uint32_t kSurfaceMask = (1u << Layers::kGrass) | (1u << Layers::kGround);  // 320
// At or below this the vehicle counts as standing.
constexpr float kMovingSpeed = 0.1f;

}  // namespace

void ChekerGround::Describe(Fields& f) {
  f.Field("clipGround", clipGround);
  f.Field("clipGrass", clipGrass);
}

void ChekerGround::OnStart() {
  sound = Get<AudioSource>();
  parent = Owner().FindInParents<Character>();
}

void ChekerGround::OnPhysicsStep() {
  if (!sound || !parent) return;
  if (parent->GetSpeed() <= kMovingSpeed || parent->IsBoosted()) {
    sound->Stop();
    return;
  }
  // Down is turned with the object, so on a slope the ray tilts with the vehicle.
  Vector3 down = Owner().Rotation() * Vector3(0, -1, 0);
  auto hit = Physics::CastRay(Owner().Position(), down, Physics::kUnlimited, kSurfaceMask);
  // Over nothing the sound keeps whatever state it had.
  if (!hit) return;
  const auto& clip = hit->collider->Owner().Layer() == Layers::kGrass ? clipGrass : clipGround;
  sound->SetClip(clip);
  // Without this test Play would be called again on every step.
  if (!sound->IsPlaying()) sound->Play();
}
