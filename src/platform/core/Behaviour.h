#pragma once
// A game behaviour: a component that the world calls at the moments of the frame
// (first frame, physics step, update, late update), on trigger and body contacts and on
// the application's pause, focus and quit. It can run timed routines.
// Writing one: the rules of Component.h (a fixed field order in Describe, a constructor
// that reaches nowhere) and of Routine.h (parameters by value) apply.
#include <array>
#include <cstdint>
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

  // Frame handlers; see docs/ARCHITECTURE.md "The frame" for their order. OnPhysicsStep, OnUpdate
  // and OnLateUpdate are declared below, private: a class overrides those it uses.
  virtual void OnStart() {}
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
  // The world's dispatch lists, in creation order: every behaviour, and the behaviours of
  // each per-frame handler.
  enum DispatchList : uint8_t { kAllBehaviours, kPhysicsStepList, kUpdateList, kLateUpdateList, kDispatchLists };

  // These defaults are only ever run by the world, on the first call: running tells it that
  // the class does not handle that moment, and it stops calling the behaviour for it. An
  // override is called as long as the behaviour lives; being private, a default cannot be
  // run from an override, so a class that handles the moment never looks like one that
  // does not.
  virtual void OnPhysicsStep() { NotHandled(kPhysicsStepList); }
  virtual void OnUpdate() { NotHandled(kUpdateList); }
  virtual void OnLateUpdate() { NotHandled(kLateUpdateList); }
  void NotHandled(DispatchList list);

  uint64_t creation_ = 0;   // place in the world's lists, which are sorted by it
  uint8_t notHandled_ = 0;  // bit per DispatchList found to be a default
  bool resting_ = false;    // inactive or disabled: off the per-frame lists until enabled
  bool started_ = false;
  bool waitingStart_ = false;  // in the world's list of those that could not start yet
};

}  // namespace platform
