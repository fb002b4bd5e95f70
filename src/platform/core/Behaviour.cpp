#include "platform/core/Behaviour.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace platform {

namespace {
Routine DelayedCall(float delay, std::function<void()> fn) {
  co_await WaitSeconds(delay);
  fn();
}
}  // namespace

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // A routine needs a live owner; one started on an inactive or dying object never runs.
  if (!Owner().ActiveInHierarchy() || IsBeingDestroyed() || Owner().IsBeingDestroyed()) return {};
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (handle) GetWorld().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return GetWorld().Routines().IsRunning(handle); }

RoutineHandle Behaviour::CallLater(float delay, std::function<void()> fn) {
  return StartRoutine(DelayedCall(delay, std::move(fn)));
}

}  // namespace platform
