#pragma once
// An upgrade station: the vehicle that drives into its trigger (not in car mode) is parked
// in the station's centre, the camera swings to the station's close-up, and the upgrade
// menu opens. Closing the menu frees the vehicle; driving out restores the camera view
// that the station captured on its first frame.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/fx/ParticleSystem.h"

class SimpleCamFollow;

class LevelUpper : public platform::Behaviour {
 public:
  // Parking: the vehicle is locked this long after its entry, slid into place over
  // kSlideSeconds, and the menu opens kMenuDelay after the lock.
  static constexpr float kParkDelay = 0.5f;
  static constexpr float kSlideSeconds = 1;
  static constexpr float kMenuDelay = 0.5f;

  platform::Ref<platform::SceneObject> instrumental;
  platform::Ref<platform::ParticleSystem> ps;
  platform::Vector3 cameraOffsetNeed;
  platform::Vector3 cameraAngleNeed;
  platform::Vector3 cameraAngle;
  platform::Vector3 cameraOffset;
  platform::Ref<SimpleCamFollow> camFollow;

  // Waits, locks and slides the vehicle `other` into place, then opens the menu.
  platform::Routine StarPositionPlayer(platform::Ref<platform::SceneObject> other);

  void Describe(platform::Fields& f) override;

 protected:
  void OnStart() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerLeave(platform::Collider& other) override;

 private:
  // The object the camera rotation tweens turn: the main camera's.
  platform::SceneObject* CameraObject() const;
};
