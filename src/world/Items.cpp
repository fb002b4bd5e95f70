#include "world/Items.h"

#include <array>

#include "collection/CollectionRoom.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "ui/UIManager.h"
#include "vehicle/SimpleCamFollow.h"
#include "world/GoalSigns.h"

using namespace platform;

namespace {
constexpr std::array<EnumName, 2> kItemTypeNames{{{"KEY", 0}, {"ITEM", 1}}};

constexpr float kFlySpeed = 20;       // world units per second, to the display point
constexpr float kArriveDistance = 0.05f;
constexpr float kSpinSpeed = 20;      // degrees per second about the world vertical
constexpr float kDriftSpeed = 5;      // world units per second, to the collection point
constexpr float kShowTime = 1.5f;     // shown at the display point before shrinking
constexpr float kShrinkTime = 1;
constexpr float kDriftTime = 1.5f;    // from the start of the shrink to the removal
}  // namespace

void Items::Describe(Fields& f) {
  f.Field("type", type, kItemTypeNames);
  f.Field("id", id);
}

void Items::OnStart() {
  if (Camera* cam = Camera::MainCamera()) {
    if (auto* follow = cam->Owner().Get<SimpleCamFollow>()) {
      screenCameraPos = follow->screenCameraPos;
      screenCameraCollection = follow->screenCollection;
    }
  }
  audio = Get<AudioSource>();
  if (type == ItemType::KEY) GoalSigns::KeyDropped(*this);
}

void Items::StartTake() { StartRoutine(TakeDelay()); }

Routine Items::TakeDelay() {
  co_await WaitSeconds(1.0f);
  startTake = true;
}

void Items::OnUpdate() {
  float dt = Time::DeltaTime();
  if (startTake) FlyToDisplay();
  SceneObject& self = Owner();
  self.SetRotation(Quaternion::AngleAxis(kSpinSpeed * dt, Vector3::Up()) * self.Rotation());
  if (move && screenCameraCollection)
    self.SetPosition(Vector3::MoveTowards(self.Position(), screenCameraCollection->Position(), kDriftSpeed * dt));
}

void Items::FlyToDisplay() {
  SceneObject& self = Owner();
  // A camera rig without a display point shows the item where it was taken rather than
  // leaving it waiting for a point that never comes.
  SceneObject* point = screenCameraPos.Get();
  Vector3 goal = point ? point->Position() : self.Position();
  self.SetPosition(Vector3::MoveTowards(self.Position(), goal, kFlySpeed * Time::DeltaTime()));
  if (Vector3::Distance(self.Position(), goal) >= kArriveDistance) return;
  if (audio) audio->Play();
  // From now on the item rides with the camera.
  if (point) self.SetParent(point->Parent(), true);
  self.SetPosition(goal);
  startTake = false;
  StartRoutine(SetMoveTo());
}

Routine Items::SetMoveTo() {
  // The room comes with the level; without one the item is shown and removed all the same.
  if (CollectionRoom::instance) CollectionRoom::instance->AddNewItem(id);
  co_await WaitSeconds(kShowTime);
  if (UIManager::instance) UIManager::instance->ShowNewCollectionEffect(true);
  Tween::Scale(Owner(), Vector3::Zero(), kShrinkTime);
  move = true;
  co_await WaitSeconds(kDriftTime);
  Destroy(Owner());
}
