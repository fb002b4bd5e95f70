#pragma once
// A game behaviour: a component that the world calls at the moments of the frame
// (first frame, physics step, update, late update), on trigger and body contacts and on
// the application's pause, focus and quit. It can run timed routines.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace platform {

class Collider;
struct BodyHit;

class Behaviour : public Component {
 public:
  // Runs `routine` at once up to its first wait. The routine ends when this behaviour's
  // object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  // Stopping an empty, finished or foreign handle does nothing.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;
  // Calls `fn` after `delay` seconds of scaled time, unless this behaviour stops first.
  RoutineHandle CallLater(float delay, std::function<void()> fn);

  bool Started() const { return started_; }

  // Frame handlers; see ARCHITECTURE "The frame" for their order.
  virtual void OnStart() {}
  virtual void OnPhysicsStep() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  // `other` is the collider of the other side.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerLeave(Collider& /*other*/) {}
  virtual void OnBodyHit(const BodyHit& /*hit*/) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppFocus(bool /*focused*/) {}
  virtual void OnAppQuit() {}

 private:
  friend class World;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace platform
