/*
 * Parks the player's vehicle at a station, swings the camera to a close-up and opens the upgrade
 * menu. The resting view is stored at start, before it can change. Entering the trigger starts a
 * routine that locks the vehicle, slides it in and shows the menu; leaving stops that routine and
 * restores the view.
 */
#include "vehicle/LevelUpper.h"

#include "Tags.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "vehicle/Character.h"
#include "vehicle/SimpleCamFollow.h"

using namespace platform;

void LevelUpper::Describe(Fields& f) {
  f.Field("instrumental", instrumental);
  f.Field("ps", ps);
  f.Field("cameraOffsetNeed", cameraOffsetNeed);
  f.Field("cameraAngleNeed", cameraAngleNeed);
  f.Field("cameraAngle", cameraAngle);
  f.Field("cameraOffset", cameraOffset);
  f.Field("camFollow", camFollow);
}

SceneObject* LevelUpper::CameraObject() const {
  Camera* cam = Camera::MainCamera();
  return cam ? &cam->Owner() : nullptr;
}

void LevelUpper::OnStart() {
  // The view to come back to; every station takes it now, before any close-up.
  SceneObject* cam = CameraObject();
  // Without a main camera, the view and follower set in the scene stay in use.
  if (!cam) return;
  camFollow = cam->Get<SimpleCamFollow>();
  cameraAngle = cam->EulerAngles();
  if (camFollow) cameraOffset = camFollow->offset;
}

void LevelUpper::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kPlayer)) return;
  auto* character = other.Owner().Get<Character>();
  // A vehicle in car mode or its cooldown is turned away, and has to leave and enter again to
  // park.
  if (!character || character->lockTakeBoost) return;
  StartRoutine(StarPositionPlayer(Ref<SceneObject>(other.Owner())));
  Log::Info("IsPlayer enter");
}

Routine LevelUpper::StarPositionPlayer(Ref<SceneObject> other) {
  co_await WaitSeconds(kParkDelay);
  // The wait spans frames, so the vehicle may be gone by now.
  if (!other) co_return;
  auto* character = other->Get<Character>();
  if (!character) co_return;
  // Locked before the slide so that Drive does not work against the tweens; the boost meter halts
  // too.
  character->lockMove = true;
  if (ps) ps->Play();
  Vector3 centre = Owner().Position();
  Tween::Rotate(*other, {0, -90, 0}, kSlideSeconds);
  Tween::Move(*other, {centre.x, 0, centre.z}, kSlideSeconds);
  if (SceneObject* cam = CameraObject()) Tween::Rotate(*cam, cameraAngleNeed, kSlideSeconds);
  if (camFollow) camFollow->offset = cameraOffsetNeed;
  co_await WaitSeconds(kMenuDelay);
  if (UIManager::instance) UIManager::instance->SetActiveUpgrade(true);
}

// Also runs for a vehicle turned away on entry, which then just gets the stored view again.
void LevelUpper::OnTriggerLeave(Collider& other) {
  if (!other.Owner().CompareTag(Tags::kPlayer)) return;
  // A parking still in its first wait never locks the vehicle or opens the menu.
  StopAllRoutines();
  if (SceneObject* cam = CameraObject()) Tween::Rotate(*cam, cameraAngle, 1);
  if (camFollow) camFollow->offset = cameraOffset;
  Log::Info("IsPlayer exit");
  if (instrumental) Tween::Scale(*instrumental, Vector3::One(), 0.5f);
}
